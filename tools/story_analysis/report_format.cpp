/*
 * Formats a CheckReport in two ways: as compiler-style text lines followed by a summary, and as
 * one JSON object. Both walk report.findings in their stored order. Both take their totals from
 * countBySeverity, so the text summary and the JSON "counts" always agree.
 */
#include "story_analysis/report_format.h"

#include <algorithm>
#include <array>

namespace quillon::tool {
namespace {

// Uses each severity's numeric value as the index, and both formatters read slots 0, 1 and 2 as
// error, warning and note.
std::array<int64_t, 3> countBySeverity(const CheckReport& report) {
  std::array<int64_t, 3> counts{};
  for (const Finding& finding : report.findings) {
    ++counts[static_cast<std::size_t>(finding.severity)];
  }
  return counts;
}

// Only a count of exactly 1 drops the "s": "1 error", "0 errors", "2 errors".
std::string plural(int64_t count, const std::string& word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

std::string reportText(const CheckReport& report, const std::string& story) {
  std::string text;
  for (const Finding& finding : report.findings) {
    text += finding.file;
    // An unknown position leaves out ":LINE:COLUMN", so the line reads "FILE: SEVERITY: ..." for a
    // whole file.
    if (finding.position.known()) {
      text += ":" + std::to_string(finding.position.line) + ":" +
              std::to_string(finding.position.column);
    }
    text += ": " + std::string(severityName(finding.severity)) + ": " + finding.message + " [" +
            finding.kind + "]\n";
    // An empty keys string writes no keys line here, while the JSON still carries it.
    if (finding.keys && !finding.keys->empty()) text += "    keys: " + *finding.keys + "\n";
  }
  const auto counts = countBySeverity(report);
  // For example: "story: 1 error, 0 warnings, 2 notes; 3 pages can be shown".
  text += story + ": " + plural(counts[0], "error") + ", " + plural(counts[1], "warning") + ", " +
          plural(counts[2], "note") + "; " +
          plural(static_cast<int64_t>(report.reachedPages.size()), "page") + " can be shown\n";
  return text;
}

nlohmann::json reportJson(const CheckReport& report, const std::string& story) {
  nlohmann::json findings = nlohmann::json::array();
  for (const Finding& finding : report.findings) {
    // "line" and "column" start as null and are replaced only when the position is known.
    nlohmann::json entry = {{"severity", severityName(finding.severity)},
                            {"kind", finding.kind},
                            {"file", finding.file},
                            {"line", nullptr},
                            {"column", nullptr},
                            {"field", finding.field},
                            {"message", finding.message}};
    if (finding.position.known()) {
      entry["line"] = finding.position.line;
      entry["column"] = finding.position.column;
    }
    // Pages equal to kNoPage leave the key out entirely rather than writing a placeholder.
    if (finding.page != kNoPage) entry["page"] = finding.page;
    if (finding.keys) entry["keys"] = *finding.keys;
    findings.push_back(std::move(entry));
  }
  const auto counts = countBySeverity(report);
  return {{"story", story},
          {"complete", report.complete},
          {"reached_pages", report.reachedPages},
          {"counts", {{"error", counts[0]}, {"warning", counts[1]}, {"note", counts[2]}}},
          {"findings", std::move(findings)}};
}

}  // namespace quillon::tool
