// The availability rule of the choices.
#include "player/availability_rule.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/page_file.h"
#include "errors/runtime_error.h"

namespace quillon {

StepResult applyAvailabilityRule(StoryState& state, int32_t T) {
  const auto choice = static_cast<std::size_t>(T);
  const int32_t DDAI = state.page.DDAI[choice];
  state.CMAI[choice] = kNotOffered;
  // The count is read whatever the sign, so any condition beyond the table
  // fails. |-2147483648| does not fit 32 bits: it is out of range all the same.
  const int64_t magnitude = DDAI < 0 ? -int64_t{DDAI} : int64_t{DDAI};
  const auto index =
      static_cast<int32_t>(std::min<int64_t>(magnitude, std::numeric_limits<int32_t>::max()));
  const StepResult checked = guard(checkIndex(index, 0, state.MP), GuardedStep::CheckCondition);
  if (checked.failed()) return checked;
  const int32_t visits = state.GRAI[static_cast<std::size_t>(index)];
  if (DDAI < 0 && visits == 0) state.CMAI[choice] = kOfferedNotVisited;
  if (DDAI > 0 && visits > 0) state.CMAI[choice] = kOfferedVisited;
  if (DDAI == 0) state.CMAI[choice] = kOfferedAlways;
  return StepResult();
}

StepResult applyAvailabilityRules(StoryState& state) {
  for (int32_t T = 1; T <= kChoiceCount; ++T) {
    const StepResult rule = applyAvailabilityRule(state, T);
    if (rule.failed()) return rule;
  }
  return StepResult();
}

}  // namespace quillon
