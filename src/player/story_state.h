#pragma once
// The story state that survives from page to page.
#include <array>
#include <cstdint>
#include <vector>

#include "data/page_file.h"

namespace quillon {

// Availability codes in CMAI. A choice is offered when its code is not
// kNotOffered.
inline constexpr int32_t kNotOffered = 0;
inline constexpr int32_t kOfferedVisited = 1;      // its condition page has been visited
inline constexpr int32_t kOfferedNotVisited = -1;  // its condition page has not been visited
inline constexpr int32_t kOfferedAlways = 2;       // it has no condition

inline constexpr int32_t kStartPage = 0;       // entering it restarts the story
inline constexpr int32_t kHighestPage = 1000;  // MP: pages 0 to 1000 have a visit count
inline constexpr int32_t kBandWidth = 38;      // WD

// Values of PS.
inline constexpr int32_t kLabelHidden = 0;
inline constexpr int32_t kLabelShown = 1;

struct StoryState {
  int32_t PL = 0;                                // current page
  int32_t PC = 0;                                // distinct pages visited since the last restart
  int32_t PS = 0;                                // 1 while the percentage label is shown
  int32_t MP = kHighestPage;                     // highest page with a visit count
  int32_t BK = 0;                                // book number in page file names
  int32_t WD = kBandWidth;                       // width of the band cleared before a centred line
  std::vector<int32_t> GRAI;                     // visit counts 0..MP
  PageFields page;                               // NM, XX, YY, F2 and the choices
  std::array<int32_t, kChoiceCount + 1> CMAI{};  // availability of choices 1..4
};

}  // namespace quillon
