#pragma once
// The story state that survives from page to page, and the page cycle.
#include <cstdint>
#include <vector>

#include "data/page_file.h"
#include "data/video_page_roles.h"
#include "errors/step_result.h"
#include "player/story_outcome.h"

namespace quillon {

// Availability codes in CMAI. A choice is offered when its code is not
// kNotOffered.
inline constexpr int32_t kNotOffered = 0;
inline constexpr int32_t kOfferedVisited = 1;      // its condition page has been visited
inline constexpr int32_t kOfferedNotVisited = -1;  // its condition page has not been visited
inline constexpr int32_t kOfferedAlways = 2;       // it has no condition

// Values of PS.
inline constexpr int32_t kLabelHidden = 0;
inline constexpr int32_t kLabelShown = 1;

struct StoryState {
  int32_t PL = 0;                                // current page
  int32_t PC = 0;                                // distinct pages visited since the last restart
  int32_t PS = 0;                                // 1 while the percentage label is shown
  int32_t MP = 1000;                             // highest page with a visit count
  int32_t BK = 0;                                // book number in page file names
  int32_t WD = 38;                               // width of the band cleared before a centred line
  std::vector<int32_t> GRAI;                     // visit counts 0..MP
  PageFields page;                               // NM, XX, YY, F2 and the choices
  std::array<int32_t, kChoiceCount + 1> CMAI{};  // availability of choices 1..4
};

// Runs start-up and the page cycle of the story in `folder` until Escape, a
// runtime error or the end of a script of keys, and returns how it ended.
// Before it returns it closes the display and every file slot, as the
// program's ending does, so nothing stays open and another run can follow.
// The front end must be set (setFrontEnd) before. Ending the process is the
// caller's: the program's entry point turns the outcome into its exit.
// The player starts at page 0; an author's preview may start at another
// page, with the story state fresh as after a restart.
[[nodiscard]] StoryOutcome runStory(const StoryRoot& folder, int32_t startPage = 0);

// Steps of the cycle, reachable on their own for tests and tools. Each
// returns the failure of its index check, when the page lies outside the
// visit counts.
StepResult countVisit(StoryState& state);
StepResult applyAvailabilityRule(StoryState& state, int32_t T);
// The rule for choices 1 to 4 in this order, up to the first that fails.
StepResult applyAvailabilityRules(StoryState& state);

}  // namespace quillon
