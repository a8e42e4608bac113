#pragma once
// The player's table of error locations, as quillon-tool locations lists it
// and as the manual page and the writers' guide show it: every rendering is
// made from the one table, and the tests hold the pages to it.
#include <string>

#include <nlohmann/json.hpp>

namespace quillon::tool {

// One block a row: the number and the step's name, then what the player was
// doing, what it concerns and what the author can do, indented.
std::string locationsText();
// [{"location", "step", "action", "concerns", "advice"}], one object a row.
nlohmann::json locationsJson();
// The rows as the lines of the manual page's LOCATIONS section: a tagged
// paragraph a row.
std::string locationsManual();
// The rows as a Markdown table, for the writers' guide.
std::string locationsMarkdown();

}  // namespace quillon::tool
