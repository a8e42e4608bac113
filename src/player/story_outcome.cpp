/*
 * Builds the three kinds of ending. Only a failure carries a step result, with its abort message
 * composed at once from the failure's error and location.
 */
#include "player/story_outcome.h"

#include "errors/runtime_error.h"

namespace quillon {

StoryOutcome StoryOutcome::escaped() { return StoryOutcome{StoryEnd::Escaped, {}, {}}; }

StoryOutcome StoryOutcome::keysRanOut() { return StoryOutcome{StoryEnd::KeysRanOut, {}, {}}; }

StoryOutcome StoryOutcome::failed(StepResult failure) {
  return StoryOutcome{StoryEnd::Failed, failure, abortMessage(failure.error(), failure.location())};
}

}  // namespace quillon
