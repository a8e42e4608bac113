// An author's preview asks the page cycle to enter the page shown again when
// its files change: the page is entered as a choice leading to it would
// enter it (counted once more), and the story goes on from there.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "player/key_wait.h"
#include "player/page_observer.h"
#include "player/scripted_session.h"
#include "player/story_builders.h"

namespace quillon::story_test {
namespace {

constexpr int32_t kEscape = 27;
constexpr int32_t kNoKey = 0;

// Stage, page and that page's visit count, for each notice of the cycle.
struct Notice {
  PageStage stage;
  int32_t page;
  int32_t visits;
  bool operator==(const Notice&) const = default;
};

void remember(void* context, PageStage stage, const StoryState& state) {
  const int32_t visits = state.GRAI.empty() ? 0 : state.GRAI[static_cast<std::size_t>(state.PL)];
  static_cast<std::vector<Notice>*>(context)->push_back({stage, state.PL, visits});
}

TEST(PageReentry, ARequestEntersThePageShownAgainAndTheStoryGoesOn) {
  StoryFolder folder;
  addFramePicture(folder);
  PageText start = framedPage("Start");
  start.choices[0] = choice("n", 1, 0, "North");
  folder.writePage(0, start);
  folder.writePage(1, framedPage("North room"));

  std::vector<Notice> notices;
  setPageObserver(remember, &notices);
  ScriptedSession session;
  // n, then no key while the request is made on page 1, then Escape.
  session.keyCodes = {'n', kNoKey, kEscape};
  session.observer = [](int32_t wait, const RgbImage&) {
    if (wait == 1) requestPageReentry();
  };
  const StoryOutcome outcome = session.run(StoryRoot{folder.root().string()});
  setPageObserver(nullptr, nullptr);

  EXPECT_EQ(outcome.end, StoryEnd::Escaped);
  const std::vector<Notice> expected = {
      {PageStage::Entering, 0, 0}, {PageStage::Shown, 0, 1},    {PageStage::Entering, 1, 0},
      {PageStage::Shown, 1, 1},    {PageStage::Entering, 1, 1}, {PageStage::Shown, 1, 2},
  };
  EXPECT_EQ(notices, expected);
}

}  // namespace
}  // namespace quillon::story_test
