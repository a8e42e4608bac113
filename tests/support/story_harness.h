#pragma once
// Plays a whole story headless with a scripted key sequence, in this process:
// the page cycle returns how the story ended, and every screen it waits on
// comes back as an image. A story that must be played by another user runs
// in a child process, as the quillon program would.
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "display/png_image.h"
#include "player/story_outcome.h"
#include "support/child_process.h"
#include "support/story_fixture.h"

namespace quillon::story_test {

struct StoryRun {
  // How the page cycle ended; played in a child process, the run has none.
  std::optional<StoryOutcome> outcome;
  // How the process that played the story ends: the exit status and the
  // exact standard-error bytes. In this process, what quillon would end
  // with; in a child, what the child did.
  ChildResult ending;
  std::vector<RgbImage> screens;  // the window at each key wait, in order
  // The window's last image each time it closed: at Escape's reset and at
  // the ending, so after a runtime error the last one is what the user saw.
  std::vector<RgbImage> closingScreens;
};

struct StoryOptions {
  // The front end refuses to open a window, as on a machine without a display.
  bool withoutDisplay = false;
  // Plays in a child process, started as quillon is in the story folder (its
  // working directory), which runs this first: e.g. to drop privileges. The
  // folder for the screens is open to every user then.
  std::function<void()> beforePlaying = {};
};

// Plays the story in `folder` and feeds the player one key code per key
// wait; when the codes run out the story ends with StoryEnd::KeysRanOut,
// which a process ends with kScriptExhaustedStatus.
StoryRun playStory(const StoryFolder& folder, const std::vector<int32_t>& keyCodes,
                   StoryOptions options = {});
// One key code per byte of `keys`.
StoryRun playStory(const StoryFolder& folder, std::string_view keys, StoryOptions options = {});

// Same pixels, for comparing two screens in a test.
bool sameImage(const RgbImage& a, const RgbImage& b);

void PrintTo(const StoryRun& run, std::ostream* out);

}  // namespace quillon::story_test
