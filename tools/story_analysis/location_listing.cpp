/*
 * Renders the player's table of error locations, read from errorLocations(), in four forms: plain
 * text, JSON, roff lines for a manual page and a Markdown table. Every form walks the rows in
 * table order and emits one entry per row, so the four stay in step. Only the roff form escapes
 * its text, through roffText.
 */
#include "story_analysis/location_listing.h"

#include <string_view>

#include "errors/error_locations.h"

namespace quillon::tool {
namespace {

// roff: a backslash is written \e, and the minus of a number \- so that it
// is not set as a hyphen; the table's texts start no line with a dot or a
// quote.
std::string roffText(std::string_view text) {
  std::string escaped;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Only a minus followed by a digit becomes \-, so "-5" is set as a minus while "co-op" keeps
    // its hyphen.
    const bool minus = c == '-' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
    if (c == '\\') {
      escaped += "\\e";
    } else if (minus) {
      escaped += "\\-";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace

std::string locationsText() {
  std::string text;
  for (const ErrorLocation& row : errorLocations()) {
    // Each row becomes four lines: the number and the name, then the action, the concerned file
    // and the advice, each indented by four spaces.
    text += std::to_string(row.location) + "  " + std::string(row.name) + "\n";
    text += "    " + std::string(row.action) + "\n";
    text += "    concerns " + std::string(row.file) + "\n";
    text += "    " + std::string(row.advice) + "\n";
  }
  return text;
}

nlohmann::json locationsJson() {
  nlohmann::json rows = nlohmann::json::array();
  for (const ErrorLocation& row : errorLocations()) {
    // The row's name is written under the key "step" and its file under "concerns".
    rows.push_back({{"location", row.location},
                    {"step", row.name},
                    {"action", row.action},
                    {"concerns", row.file},
                    {"advice", row.advice}});
  }
  return rows;
}

std::string locationsManual() {
  std::string text;
  for (const ErrorLocation& row : errorLocations()) {
    // .TP starts a tagged paragraph whose tag is the bold location number; the name is left out of
    // this form.
    text += ".TP\n.B " + std::to_string(row.location) + "\n";
    text += roffText(row.action) + "; it concerns " + roffText(row.file) + ".\n";
    text += roffText(row.advice) + "\n";
  }
  return text;
}

std::string locationsMarkdown() {
  // The header row and the alignment row come first, with the number column right-aligned; the
  // name is left out here too.
  std::string text =
      "| Line | The player was | It concerns | What you can do |\n"
      "|---:|---|---|---|\n";
  for (const ErrorLocation& row : errorLocations()) {
    text += "| " + std::to_string(row.location) + " | " + std::string(row.action) + " | " +
            std::string(row.file) + " | " + std::string(row.advice) + " |\n";
  }
  return text;
}

}  // namespace quillon::tool
