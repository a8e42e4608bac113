// The player's main procedure: start-up, then one page entry after another
// until Escape, a runtime error or the end of a script of keys ends the story.
#include "player/page_cycle.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "data/draw_page_picture.h"
#include "data/page_file.h"
#include "data/record_reader.h"
#include "data/tile_background.h"
#include "data/video_page_roles.h"
#include "display/framebuffer.h"
#include "display/key_queue.h"
#include "display/page_drawing.h"
#include "display/text_console.h"
#include "errors/error_numbers.h"
#include "errors/runtime_error.h"
#include "errors/step_result.h"
#include "player/availability_rule.h"
#include "player/key_wait.h"
#include "player/page_observer.h"
#include "player/story_outcome.h"
#include "player/story_screen.h"
#include "player/story_state.h"

namespace quillon {
namespace {

constexpr int32_t kTextForeground = 15;
constexpr int32_t kTextBackground = 0;
constexpr int32_t kBlack = 0;

// Runs one table's creation; exhausted memory fails the step.
template <typename Create>
StepResult createTable(GuardedStep step, Create create) {
  try {
    create();
  } catch (const std::bad_alloc&) {
    return guard(setErrorNumber(kOutOfMemory), step);
  }
  return StepResult();
}

StepResult createTables(StoryState& state) {
  StepResult step = createTable(GuardedStep::CreateAvailabilityTable, [&] { state.CMAI.fill(0); });
  if (step.failed()) return step;
  step = createTable(GuardedStep::CreateKeyTable, [&] { state.page.DAS.fill(std::string()); });
  if (step.failed()) return step;
  step = createTable(GuardedStep::CreateTargetTable, [&] { state.page.DAI.fill(0); });
  if (step.failed()) return step;
  step = createTable(GuardedStep::CreateLabelTable, [&] { state.page.DDAS.fill(std::string()); });
  if (step.failed()) return step;
  step = createTable(GuardedStep::CreateConditionTable, [&] { state.page.DDAI.fill(0); });
  if (step.failed()) return step;
  return createTable(GuardedStep::CreateVisitCountTable, [&] { state.GRAI.clear(); });
}

StepResult openStoryDisplay() {
  const StepResult opened =
      guard(openScreen(kScreenWidth, kScreenHeight, kStoryDepth, kStoryPageCount),
            GuardedStep::OpenScreen);
  if (opened.failed()) return opened;
  setPages(kWorkPage, kVisiblePage);
  setTextColors(kTextForeground, kTextBackground);
  clearScreen();
  fillBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, kBlack);
  copyPage(kWorkPage, kVisiblePage);
  copyPage(kWorkPage, kMapPage);
  copyPage(kWorkPage, kBackgroundPage);
  return StepResult();
}

// Start-up up to the first page entry.
StepResult startUp(const StoryRoot& folder, StoryState& state) {
  StepResult step = createTables(state);
  if (step.failed()) return step;
  step = openStoryDisplay();
  if (step.failed()) return step;
  state.WD = kBandWidth;
  state.MP = kHighestPage;
  step = createTable(GuardedStep::SizeVisitCountTable,
                     [&] { state.GRAI.assign(static_cast<std::size_t>(state.MP) + 1, 0); });
  if (step.failed()) return step;
  state.PS = kLabelHidden;
  return tileBackground(folder);
}

StepResult countVisitOf(void* context) { return countVisit(*static_cast<StoryState*>(context)); }

// Entering page 0 at any time starts the story afresh.
void applyRestartRule(StoryState& state) {
  if (state.PL != kStartPage) return;
  copyPage(kBackgroundPage, kMapPage);
  std::fill(state.GRAI.begin(), state.GRAI.end(), 0);
  state.PC = 0;
  state.PS = kLabelHidden;
}

// Escape: the blank window, then the end.
StoryOutcome endByEscape() {
  const StepResult reset = guard(resetScreen(), GuardedStep::ResetScreen);
  if (reset.failed()) return StoryOutcome::failed(reset);
  copyPage(kMapPage, kVisiblePage);
  locate(1, 1);
  return StoryOutcome::escaped();
}

// Choices come first, so an offered choice keyed by Escape, Tab or Backspace
// takes that key. Returns nothing once a choice has been selected (or the
// page is to be entered again), or how the story ended.
std::optional<StoryOutcome> waitAndDispatch(StoryState& state) {
  for (;;) {
    const PageKeyWait wait = waitForPageKey();
    if (wait.end == PageKeyWait::End::KeysRanOut) return StoryOutcome::keysRanOut();
    if (wait.end == PageKeyWait::End::Reentry) return std::nullopt;
    const std::string& C = wait.key;
    for (int32_t T = 1; T <= kChoiceCount; ++T) {
      const auto choice = static_cast<std::size_t>(T);
      if (C == state.page.DAS[choice] && state.CMAI[choice] != kNotOffered) {
        state.PL = state.page.DAI[choice];
        return std::nullopt;
      }
    }
    if (C == keyStringFromCode(kEscapeKeyCode)) return endByEscape();
    if (C == keyStringFromCode(kTabKeyCode)) {
      if (showMap() == KeySupply::Ended) return StoryOutcome::keysRanOut();
    } else if (C == keyStringFromCode(kBackspaceKeyCode)) {
      state.PS = state.PS == kLabelShown ? kLabelHidden : kLabelShown;
      showStoryScreen(state);
    }
  }
}

// Start-up and the page cycle, until the story ends.
StoryOutcome play(const StoryRoot& folder, int32_t startPage) {
  StoryState state;
  const StepResult started = startUp(folder, state);
  if (started.failed()) return StoryOutcome::failed(started);
  state.PL = startPage;
  state.PC = 0;
  state.BK = 0;
  for (;;) {
    notifyPageObserver(PageStage::Entering, state);
    const StepResult entered = enterPage(folder, state);
    if (entered.failed()) return StoryOutcome::failed(entered);
    notifyPageObserver(PageStage::Shown, state);
    if (std::optional<StoryOutcome> ended = waitAndDispatch(state)) return std::move(*ended);
  }
}

}  // namespace

StepResult enterPage(const StoryRoot& folder, StoryState& state) {
  applyRestartRule(state);
  StepResult step = loadPageFile(folder, state.PL, state.BK, state.page);
  if (step.failed()) return step;
  step = drawPagePicture(folder, state.PL, state.page.F2, state.page.XX, state.page.YY,
                         countVisitOf, &state);
  if (step.failed()) return step;
  step = composeStoryScreen(state);
  if (step.failed()) return step;
  showStoryScreen(state);
  return StepResult();
}

StepResult countVisit(StoryState& state) {
  const StepResult checked = guard(checkIndex(state.PL, 0, state.MP), GuardedStep::CountVisit);
  if (checked.failed()) return checked;
  int32_t& visits = state.GRAI[static_cast<std::size_t>(state.PL)];
  if (visits == 0) ++state.PC;
  // A count wraps rather than overflows, however often a page is entered.
  visits = static_cast<int32_t>(static_cast<uint32_t>(visits) + 1u);
  return StepResult();
}

StoryOutcome runStory(const StoryRoot& folder, int32_t startPage) {
  // A fresh error state for every run.
  setModuleName(kModuleName);
  setFunctionName("");
  setErrorNumber(kNoError);
  StoryOutcome outcome = play(folder, startPage);
  // What the ending closes, in its order: the display, then every file.
  closeDisplay();
  closeAllSlots();
  return outcome;
}

}  // namespace quillon
