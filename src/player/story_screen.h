#pragma once
// The story screen: title, five text lines, menu line, percentage label, map.
#include <cstdint>

#include "display/key_queue.h"
#include "errors/step_result.h"
#include "player/story_state.h"

namespace quillon {

// Where the screen's text goes: rows of the text grid, counted from 1.
inline constexpr int32_t kTitleRow = 2;
inline constexpr int32_t kFirstTextRow = 20;  // text line L (1 to 5) is on row 19 + L
inline constexpr int32_t kMenuRow = 24;

// Fails, with nothing printed of the menu line, when the availability rule
// fails for a choice.
StepResult composeStoryScreen(StoryState& state);
void showStoryScreen(const StoryState& state);
// Returns after one key, or at once when the keys ran out: the map stays on
// the visible page then.
[[nodiscard]] KeySupply showMap();

}  // namespace quillon
