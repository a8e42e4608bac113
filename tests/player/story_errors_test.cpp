// How the player ends when a step fails: exit status, the exact abort message
// and, where it matters, what the window showed last.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "player/scripted_session.h"
#include "player/story_builders.h"
#include "support/story_harness.h"

namespace quillon::story_test {
namespace {

std::string abortMessage(int number, const char* text, int line) {
  return "\nAborting due to runtime error " + std::to_string(number) + " (" + text + ") at line " +
         std::to_string(line) + " of Quillon::()\n\n";
}

// One way a story can fail: how to prepare the folder, the keys to play, and the exit status,
// standard error bytes and failed step expected.
struct FailureCase {
  const char* what;
  std::function<void(StoryFolder&)> setUp;  // on a folder with the background only
  std::string keys;
  int status;
  std::string message;
  GuardedStep step;  // which step failed: the location alone may not tell
  // Left at its default in every case except the one where no window can be opened.
  StoryOptions options = {};
};

// Page 0 with a frame picture and the given choice 1.
std::function<void(StoryFolder&)> startWithChoice(ChoiceText first) {
  // The choice is captured by value, so the returned function still holds it when a case calls it
  // later.
  return [first](StoryFolder& folder) {
    addFramePicture(folder);
    PageText start = framedPage("Start");
    // Slot 0 holds choice 1.
    start.choices[0] = first;
    folder.writePage(0, start);
  };
}

// As startWithChoice, plus a page file under `fileName`.
std::function<void(StoryFolder&)> startWithPageFile(ChoiceText first, std::string fileName) {
  // The page file's name comes from the case, not from the target.
  return [first, fileName](StoryFolder& folder) {
    startWithChoice(first)(folder);
    folder.writeFile("pages/" + fileName, pageFileText(framedPage("Elsewhere")));
  };
}

TEST(StoryFailure, EndsWithTheStepsErrorNumberAndLocation) {
  // Each case gets a fresh folder. The step is checked as well as the message because two steps
  // can share a location.
  const FailureCase cases[] = {
      {"no window can be opened", [](StoryFolder&) {}, "", 1,
       abortMessage(1, "illegal function call", 20), GuardedStep::OpenScreen, StoryOptions{true}},
      {"the background is missing",
       [](StoryFolder& folder) { folder.removeFile("sprites/bkgd2424.VIS"); }, "", 2,
       abortMessage(2, "file not found", 32), GuardedStep::OpenBackground},
      {"page 0 is missing", [](StoryFolder&) {}, "", 2, abortMessage(2, "file not found", 47),
       GuardedStep::OpenPageFile},
      // The empty picture name opens the sprites directory itself.
      {"an empty page file",
       [](StoryFolder& folder) { folder.writeFile("pages/L000_000.mem", ""); }, "", 2,
       abortMessage(2, "file not found", 94), GuardedStep::OpenPicture},
      {"a missing picture", [](StoryFolder& folder) { folder.writePage(0, framedPage("Start")); },
       "", 2, abortMessage(2, "file not found", 94), GuardedStep::OpenPicture},
      {"a missing picture of size 0",
       [](StoryFolder& folder) {
         PageText start = framedPage("Start");
         start.width = 0;
         start.height = 0;
         start.picture = "none.pic";
         folder.writePage(0, start);
       },
       "", 2, abortMessage(2, "file not found", 94), GuardedStep::OpenPicture},
      {"a target of 1500 without a file", startWithChoice(choice("n", 1500, 0, "Far")), "n", 2,
       abortMessage(2, "file not found", 47), GuardedStep::OpenPageFile},
      {"a target of 1500 with a file",
       startWithPageFile(choice("n", 1500, 0, "Far"), "L500_000.mem"), "n", 6,
       abortMessage(6, "out of bounds array access", 83), GuardedStep::CountVisit},
      {"a target of -1 reads page 999's file",
       startWithPageFile(choice("n", -1, 0, "Back"), "L999_000.mem"), "n", 6,
       abortMessage(6, "out of bounds array access", 83), GuardedStep::CountVisit},
      {"a target of -1001", startWithPageFile(choice("n", -1001, 0, "Back"), "L-1_000.mem"), "n", 6,
       abortMessage(6, "out of bounds array access", 83), GuardedStep::CountVisit},
  };
  for (const FailureCase& c : cases) {
    // Names the case in any failure reported inside this iteration.
    SCOPED_TRACE(c.what);
    StoryFolder folder;
    c.setUp(folder);
    const StoryRun run = playStory(folder, c.keys, c.options);
    EXPECT_TRUE(run.ending.exited) << ::testing::PrintToString(run);
    EXPECT_EQ(run.ending.exitStatus, c.status);
    EXPECT_EQ(run.ending.stderrBytes, c.message);
    // ASSERT ends the whole test, not just this case, because the following lines dereference the
    // outcome.
    ASSERT_TRUE(run.outcome);
    EXPECT_EQ(run.outcome->end, StoryEnd::Failed);
    EXPECT_EQ(run.outcome->failure.step(), c.step);
  }
}

// A condition beyond the visit counts ends the program while the screen is
// composed, whichever choice holds it and whatever its sign; the window still
// shows the page before.
TEST(StoryFailure, ConditionOutsideTheVisitCountsEndsAtLocation62) {
  // Five conditions, both 32-bit extremes among them, each tried in all four choice slots: twenty
  // runs.
  const int64_t conditions[] = {1500, -1500, 1001, std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max()};
  for (const int64_t condition : conditions) {
    // holder 0 to 3 stands for choices 1 to 4, as the trace prints.
    for (std::size_t holder = 0; holder < 4; ++holder) {
      SCOPED_TRACE(::testing::Message()
                   << "condition " << condition << " on choice " << holder + 1);
      StoryFolder folder;
      addFramePicture(folder);
      PageText start = framedPage("Start");
      start.choices[0] = choice("n", 1, 0, "North");
      folder.writePage(0, start);
      PageText north = framedPage("North");
      // An empty key and label with target 0, so only the condition matters.
      north.choices[holder] = choice("", 0, condition, "");
      folder.writePage(1, north);
      // The single key "n" moves to page 1, whose composition fails.
      const StoryRun run = playStory(folder, "n");
      EXPECT_EQ(run.ending.exitStatus, 6) << ::testing::PrintToString(run);
      EXPECT_EQ(run.ending.stderrBytes, abortMessage(6, "out of bounds array access", 62));
      ASSERT_TRUE(run.outcome);
      EXPECT_EQ(run.outcome->failure.step(), GuardedStep::CheckCondition);
      // Only page 0's screen was captured, and the closing screen matches it, so page 1 drew
      // nothing before the failure.
      ASSERT_EQ(run.screens.size(), 1u);
      ASSERT_EQ(run.closingScreens.size(), 1u);
      EXPECT_TRUE(sameImage(run.closingScreens[0], run.screens[0]));
    }
  }
}

// Page 1500's file is read, but the visit count fails before anything is drawn.
TEST(StoryFailure, PageOutsideTheVisitCountsLeavesThePreviousScreenShown) {
  StoryFolder folder;
  // startWithPageFile returns a set-up function, which is applied to the folder at once.
  startWithPageFile(choice("n", 1500, 0, "Far"), "L500_000.mem")(folder);
  const StoryRun run = playStory(folder, "n");
  EXPECT_EQ(run.ending.exitStatus, 6) << ::testing::PrintToString(run);
  ASSERT_EQ(run.screens.size(), 1u);
  ASSERT_EQ(run.closingScreens.size(), 1u);
  EXPECT_TRUE(sameImage(run.closingScreens[0], run.screens[0]));
}

TEST(StoryFailure, ScriptThatRunsOutEndsWithItsOwnStatusAndNoMessage) {
  StoryFolder folder;
  addFramePicture(folder);
  folder.writePage(0, framedPage("Start"));
  // With no keys at all, the script runs out on page 0.
  const StoryRun run = playStory(folder, "");
  EXPECT_EQ(run.ending.exitStatus, kScriptExhaustedStatus);
  EXPECT_EQ(run.ending.stderrBytes, "");
  ASSERT_TRUE(run.outcome);
  EXPECT_EQ(run.outcome->end, StoryEnd::KeysRanOut);
  // Page 0 was drawn once before the keys ran out.
  EXPECT_EQ(run.screens.size(), 1u);
}

}  // namespace
}  // namespace quillon::story_test
