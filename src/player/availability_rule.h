#pragma once
// The availability rule: which of the page's choices are offered, written to
// CMAI from the choices' conditions and the visit counts.
#include <cstdint>

#include "errors/step_result.h"
#include "player/story_state.h"

namespace quillon {

// Sets CMAI(T) for choice T (1 to 4). Reads the visit count of the condition
// page whatever the sign, so a condition outside the visit counts fails
// through its index check.
StepResult applyAvailabilityRule(StoryState& state, int32_t T);
// The rule for choices 1 to 4 in this order, up to the first that fails.
StepResult applyAvailabilityRules(StoryState& state);

}  // namespace quillon
