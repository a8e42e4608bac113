#pragma once
// The story state that survives from page to page, and the page cycle.
#include <cstdint>
#include <vector>

#include "data/page_file.h"
#include "data/video_page_roles.h"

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

// Runs start-up and the page cycle of the story in `folder` until Escape or a
// runtime error; never returns. The front end must be set (setFrontEnd) before.
[[noreturn]] void runStory(const StoryRoot& folder);

// Steps of the cycle, reachable on their own for tests.
void countVisit(StoryState& state);
void applyAvailabilityRule(StoryState& state, int32_t T);

}  // namespace quillon
