#pragma once
// How a story run ended. The page cycle returns it instead of ending the
// process, so that whoever ran the story decides what the ending means: the
// quillon program turns it into its exit status and abort message, a test or
// a tool looks at it and goes on.
#include <cstdint>
#include <string>

#include "errors/step_result.h"

namespace quillon {

enum class StoryEnd {
  Escaped,     // the reader pressed Escape
  Failed,      // a guarded step failed: a runtime error
  KeysRanOut,  // a script of keys ended while the player waited for one
};

// The exit status that stands for Escape.
inline constexpr int32_t kEscapeStatus = 0;

struct StoryOutcome {
  StoryEnd end = StoryEnd::Escaped;
  // When failed: the step, its error number, the location number the
  // message names, and the abort message exactly as the ending writes it.
  StepResult failure;
  std::string message;

  static StoryOutcome escaped();
  static StoryOutcome keysRanOut();
  // The message is composed from the error state as the failure happens.
  static StoryOutcome failed(StepResult failure);

  int32_t error() const { return failure.error(); }
  int32_t location() const { return failure.location(); }
};

}  // namespace quillon
