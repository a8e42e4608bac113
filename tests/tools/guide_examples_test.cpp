// The writers' guide shows how a page is best written; an example that check
// finds fault with teaches the mistake. Every example page of the guide
// (marked "example page") is played through check in a small story around
// it: stub pages for its targets and visited conditions, its picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/picture.h"
#include "story_analysis/report_format.h"
#include "story_analysis/story_check.h"
#include "support/story_fixture.h"

namespace quillon::tool_test {
namespace {

using story_test::StoryFolder;

constexpr int32_t kExamplePage = 1;

std::vector<std::string> examplePages() {
  const std::filesystem::path guide =
      std::filesystem::path(QUILLON_TEST_SOURCE_DIR).parent_path() / "docs" / "writing-stories.md";
  std::ifstream in(guide);
  EXPECT_TRUE(in) << guide;
  std::vector<std::string> examples;
  std::string line;
  bool wanted = false;
  std::string example;
  while (std::getline(in, line)) {
    if (line.starts_with("<!-- example page")) {
      wanted = true;
      continue;
    }
    if (!wanted) continue;
    if (line.starts_with("    ")) {
      example += line.substr(4) + "\n";
    } else if (!example.empty()) {
      examples.push_back(example);
      example.clear();
      wanted = false;
    }
  }
  if (!example.empty()) examples.push_back(example);
  return examples;
}

// Page 0 leads to the example; every page it leads to or asks to have been
// visited leads back to it, and on to those condition pages, so that every
// choice can be offered.
void writeStoryAround(StoryFolder& folder, const std::string& example) {
  folder.writePicture("good0302.VIS", story_test::kSmallPicture, 3);
  folder.writeFile("pages/" + story_test::pageFileNameFor(kExamplePage), example);
  tool::Story story(folder.root());
  const PageFields& fields = story.pageFile(kExamplePage).fields;
  int32_t width = fields.XX;
  int32_t height = fields.YY;
  applySizeFromName(fields.F2, width, height);
  folder.writePicture(fields.F2, std::vector<int32_t>(static_cast<std::size_t>(width * height), 0),
                      width);

  std::set<int32_t> conditions;
  std::set<int32_t> stubs;
  for (int T = 1; T <= kChoiceCount; ++T) {
    const auto choice = static_cast<std::size_t>(T);
    if (fields.DAS[choice].empty()) continue;
    stubs.insert(fields.DAI[choice]);
    if (fields.DDAI[choice] > 0) conditions.insert(fields.DDAI[choice]);
  }
  stubs.insert(conditions.begin(), conditions.end());
  stubs.insert(0);
  stubs.erase(kExamplePage);
  for (const int32_t stub : stubs) {
    story_test::PageText page;
    page.title = "Page " + std::to_string(stub);
    page.width = 3;
    page.height = 2;
    page.picture = "good0302.VIS";
    page.choices[0] = {"e", kExamplePage, 0, "Example"};
    int T = 1;
    for (const int32_t condition : conditions) {
      if (condition != stub && T < kChoiceCount) {
        page.choices[static_cast<std::size_t>(T++)] = {std::string(1, static_cast<char>('f' + T)),
                                                       condition, 0, "On"};
      }
    }
    folder.writePage(stub, page);
  }
}

TEST(GuideExamples, EveryExamplePageOfTheGuideChecksClean) {
  const std::vector<std::string> examples = examplePages();
  ASSERT_FALSE(examples.empty()) << "no example page found in the guide";
  for (const std::string& example : examples) {
    SCOPED_TRACE(example);
    StoryFolder folder;
    writeStoryAround(folder, example);
    tool::Story story(folder.root());
    const tool::CheckReport report = tool::checkStory(story);
    EXPECT_TRUE(report.findings.empty()) << tool::reportText(report, "example");
  }
}

}  // namespace
}  // namespace quillon::tool_test
