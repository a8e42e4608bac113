// The demo story as a story: one meaning per key, and the hidden choice that
// its text announces works exactly when the text says it does.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "data/page_file.h"
#include "story_analysis/story_model.h"
#include "tool_runner.h"

namespace quillon::tool_test {
namespace {

// Absolute in the host's own terms: on Windows a drive letter, since the
// tool's command line takes "/word" for an option there.
const std::filesystem::path kDemo = std::filesystem::absolute(
    std::filesystem::path(QUILLON_TEST_SOURCE_DIR).parent_path() / "stories" / "demo");

// A player learns b as Back on the first pages; a b that leads anywhere else
// (the shore's boat once did) surprises them.
TEST(DemoStory, KeyBGoesBackOnEveryPageAndNothingElseDoes) {
  const std::set<std::string> backLabels = {"Back", "Back to shore", "Row back"};
  tool::Story story(kDemo);
  ASSERT_FALSE(story.numberedPages().empty());
  for (const int32_t page : story.numberedPages()) {
    const PageFields& fields = story.pageFile(page).fields;
    for (int T = 1; T <= kChoiceCount; ++T) {
      const std::string& key = fields.DAS[static_cast<std::size_t>(T)];
      const std::string& label = fields.DDAS[static_cast<std::size_t>(T)];
      EXPECT_EQ(key == "b", backLabels.contains(label))
          << "page " << page << " choice " << T << ": " << key << ">" << label;
    }
  }
}

TEST(DemoStory, CheckFindsNothingToReport) {
  const ChildResult run = runTool({"check", kDemo.string()});
  EXPECT_EQ(run.exitStatus, tool::kExitOk) << run.stdoutBytes << run.stderrBytes;
  EXPECT_NE(run.stdoutBytes.find(": 0 errors, 0 warnings, 0 notes;"), std::string::npos)
      << run.stdoutBytes;
}

// The keeper's log tells of the stone marked X and its key: before the log x
// does nothing in the deep cave, after it x opens the chamber, and the keeper
// sends the player back to light the lamp instead of ending the story.
TEST(DemoStory, TheHiddenStoneOpensOnceTheLogIsReadAndTheKeeperLeadsBack) {
  const ChildResult before = runTool({"play", kDemo.string(), "--keys", " cix{Esc}"});
  EXPECT_EQ(before.exitStatus, 0) << before.stderrBytes;
  EXPECT_EQ(before.stdoutBytes,
            "page 0: The Keeper's Light\npage 1: The Shore\npage 5: Sea Cave\n"
            "page 6: Deep in the Cave\n");

  // The key under the sand, up to the log, down and into the cave.
  const ChildResult after = runTool({"play", kDemo.string(), "--keys", " cs bnuurbddbcixtb{Esc}"});
  EXPECT_EQ(after.exitStatus, 0) << after.stderrBytes;
  const std::string ending =
      "page 19: The Keeper's Log\npage 10: The Lamp Room\npage 3: The Stairway\n"
      "page 2: The Lighthouse Door\npage 1: The Shore\npage 5: Sea Cave\n"
      "page 6: Deep in the Cave\npage 20: The Hidden Chamber\npage 21: The Keeper\n"
      "page 6: Deep in the Cave\n";
  ASSERT_GE(after.stdoutBytes.size(), ending.size()) << after.stdoutBytes;
  EXPECT_EQ(after.stdoutBytes.substr(after.stdoutBytes.size() - ending.size()), ending)
      << after.stdoutBytes;
}

}  // namespace
}  // namespace quillon::tool_test
