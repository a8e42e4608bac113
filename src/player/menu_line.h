#pragma once
// The menu line: the entries of the offered choices on one line, cut to fit
// the screen's width.
#include <cstddef>
#include <cstdint>
#include <string>

#include "player/story_state.h"

namespace quillon {

inline constexpr std::size_t kMenuLimit = 40;

struct MenuLine {
  std::string CM;           // as printed: at most kMenuLimit characters
  int64_t uncutLength = 0;  // the length of the offered choices' entries before any cut
  int32_t cutChoice = 0;    // the first choice whose entry takes the line past the limit, or 0
};

// The menu line of the choices offered by CMAI, which the availability rule
// has set; reads the story state and changes nothing.
MenuLine menuLineOf(const StoryState& state);
// Its text alone.
std::string buildMenuLine(const StoryState& state);

}  // namespace quillon
