#pragma once
// What a guarded step of the player gives back: done, or the error number it
// failed with and which step failed. Failures stay plain error numbers; the
// page cycle hands a failure outward to whoever ran the story instead of
// ending the program where it happened.
#include <cstdint>

#include "errors/error_locations.h"
#include "errors/error_numbers.h"

namespace quillon {

class [[nodiscard]] StepResult {
 public:
  // Done: nothing failed.
  constexpr StepResult() = default;
  // `error` is the step's error number: done when it is 0.
  constexpr StepResult(int32_t error, GuardedStep step) : error_(error), step_(step) {}

  constexpr bool failed() const { return error_ != kNoError; }
  constexpr int32_t error() const { return error_; }
  // Meaningful only when failed.
  constexpr GuardedStep step() const { return step_; }
  int32_t location() const { return locationOf(step_); }

 private:
  int32_t error_ = kNoError;
  GuardedStep step_ = GuardedStep::CreateAvailabilityTable;
};

// The result of a guarded call: its error number, at `step`.
constexpr StepResult guard(int32_t error, GuardedStep step) { return StepResult(error, step); }

}  // namespace quillon
