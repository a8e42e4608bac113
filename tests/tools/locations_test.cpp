// The table of error locations as the pages show it: the manual page and the
// writers' guide list exactly the player's rows, and the listing tells the
// steps that share a number apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "errors/error_locations.h"
#include "story_analysis/location_listing.h"
#include "tool_runner.h"

namespace quillon::tool_test {
namespace {

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines between the line `begin` and the line `end`, each with its line end.
std::string between(const std::string& text, const std::string& begin, const std::string& end) {
  const std::size_t first = text.find(begin + "\n");
  const std::size_t last = text.find("\n" + end + "\n");
  if (first == std::string::npos || last == std::string::npos || last < first) {
    return "(no lines between " + begin + " and " + end + ")";
  }
  const std::size_t start = first + begin.size() + 1;
  return text.substr(start, last + 1 - start);
}

const std::filesystem::path kSources = std::filesystem::path(QUILLON_TEST_SOURCE_DIR).parent_path();

// Should a step be added, renumbered or reworded, the pages must follow: run
// quillon-tool locations --format man (or markdown) and put its lines in.
TEST(LocationPages, ManualPageAndGuideListExactlyTheTablesRows) {
  EXPECT_EQ(between(fileText(kSources / "packaging" / "quillon.6"), ".\\\" locations: begin",
                    ".\\\" locations: end"),
            tool::locationsManual());
  EXPECT_EQ(between(fileText(kSources / "docs" / "writing-stories.md"), "<!-- locations: begin -->",
                    "<!-- locations: end -->"),
            tool::locationsMarkdown());
}

// Location 83 is the close of the picture slot and the visit count: a script
// reading the listing gets both, each under its own name.
TEST(LocationsCommand, ListsEveryStepByNameAlsoWhereNumbersAreShared) {
  const ChildResult run = runTool({"locations", "--format", "json"});
  ASSERT_EQ(run.exitStatus, tool::kExitOk) << run.stderrBytes;
  const nlohmann::json rows = nlohmann::json::parse(run.stdoutBytes);
  ASSERT_EQ(rows.size(), errorLocations().size());
  std::vector<std::string> at83;
  for (const nlohmann::json& row : rows) {
    if (row.at("location") == 83) at83.push_back(row.at("step"));
  }
  EXPECT_EQ(at83, (std::vector<std::string>{"close-picture-slot", "count-visit"}));
}

}  // namespace
}  // namespace quillon::tool_test
