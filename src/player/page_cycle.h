#pragma once
// The page cycle: start-up, then one page entry after another until the story
// ends.
#include "data/host_file.h"
#include "errors/step_result.h"
#include "player/story_outcome.h"
#include "player/story_state.h"

namespace quillon {

// Runs start-up and the page cycle of the story in `folder` until Escape, a
// runtime error or the end of a script of keys, and returns how it ended.
// Before it returns it closes the display and every file slot, as the
// program's ending does, so nothing stays open and another run can follow.
// The front end must be set (setFrontEnd) before. Ending the process is the
// caller's: the program's entry point turns the outcome into its exit.
// The player starts at page 0; an author's preview may start at another
// page, with the story state fresh as after a restart.
[[nodiscard]] StoryOutcome runStory(const StoryRoot& folder, int32_t startPage = 0);

// One page entry of page PL, up to its screen on the visible page: the
// restart rule, the page file, the picture, the screen. Returns the first
// step that fails. Without an open display nothing is drawn, but every file
// is read and every step is taken as with one, so a tool learns how entering
// a page ends without showing it. Leaves the page file open.
StepResult enterPage(const StoryRoot& folder, StoryState& state);

// Counts one visit of page PL: fails, through its index check, when PL lies
// outside the visit counts.
StepResult countVisit(StoryState& state);

}  // namespace quillon
