#pragma once
// The check report for people (text) and for programs (JSON).
#include <string>

#include <nlohmann/json.hpp>

#include "story_analysis/findings.h"

namespace quillon::tool {

// One finding a line, as compilers write them so that editors can jump to
// it: "FILE:LINE:COLUMN: SEVERITY: MESSAGE [KIND]" ("FILE: SEVERITY: ..."
// for a file as a whole), with the keys that lead there (for play --keys) on
// an indented line below; then a summary line.
std::string reportText(const CheckReport& report, const std::string& story);

// {"story", "complete", "reached_pages", "counts": {"error", "warning",
// "note"}, "findings": [{"severity", "kind", "file", "line", "column",
// "field", "page", "message", "keys"}]}; "field" is 0 and "line" and
// "column" are null for a whole file, "page" and "keys" are left out when
// unknown.
nlohmann::json reportJson(const CheckReport& report, const std::string& story);

}  // namespace quillon::tool
