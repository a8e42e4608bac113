/*
 * Plays a story folder with scripted keys and collects what came out: the screens shown while
 * waiting for keys, the screens shown while closing, and an ending in the form of a child-process
 * result. playStory picks one of two paths. playHere runs a ScriptedSession in this process and
 * gathers screens through its observers. playInChild runs the session inside runInChild, has the
 * child save each screen as a numbered PNG in a shared temporary folder, and reads those files
 * back afterwards.
 */
#include "support/story_harness.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "errors/runtime_error.h"
#include "player/scripted_session.h"

namespace quillon::story_test {
namespace {

constexpr const char* kWaitScreen = "wait";
constexpr const char* kClosingScreen = "closing";

std::filesystem::path screenPath(const std::filesystem::path& folder, const char* kind,
                                 int32_t index) {
  char name[48];
  // Index 3 of the wait screens gives "wait-0003.png"; the index is the one the session hands to
  // its observer.
  std::snprintf(name, sizeof name, "%s-%04d.png", kind, static_cast<int>(index));
  return folder / name;
}

std::vector<RgbImage> readScreens(const std::filesystem::path& folder, const char* kind) {
  std::vector<RgbImage> screens;
  // Reads from index 0 upward and stops at the first file that cannot be read, so a gap in the
  // numbering hides every later screen.
  for (int32_t index = 0;; ++index) {
    RgbImage screen;
    if (!readPng(screenPath(folder, kind, index).string(), screen)) break;
    screens.push_back(std::move(screen));
  }
  return screens;
}

// The exit status and the standard error of the quillon process that would
// have played the story: the message of a failure, nothing else.
ChildResult endingOf(const StoryOutcome& outcome) {
  ChildResult ending;
  // Always reports a normal exit, with the status derived from the outcome and the outcome's
  // message as the standard error.
  ending.exited = true;
  ending.exitStatus = exitStatusOf(outcome);
  ending.stderrBytes = outcome.message;
  return ending;
}

StoryRun playHere(const StoryFolder& folder, const std::vector<int32_t>& keyCodes,
                  const StoryOptions& options) {
  StoryRun run;
  ScriptedSession session;
  session.keyCodes = keyCodes;
  // The observers capture run by reference and fire only during session.run below, while run is
  // still alive.
  session.observer = [&run](int32_t, const RgbImage& screen) { run.screens.push_back(screen); };
  session.closingObserver = [&run](int32_t, const RgbImage& screen) {
    run.closingScreens.push_back(screen);
  };
  session.frontEnd().failNextOpen(options.withoutDisplay);
  run.outcome = session.run(StoryRoot{folder.root().string()});
  // The ending is derived from the outcome, so both describe the same run.
  run.ending = endingOf(*run.outcome);
  return run;
}

// The child saves the screens as PNG files, which are read back.
StoryRun playInChild(const StoryFolder& folder, const std::vector<int32_t>& keyCodes,
                     const StoryOptions& options) {
  const std::filesystem::path screens = makeTemporaryDirectory("quillon-screens");
  // The new folder is readable by its owner only; opening it to everyone lets the child write its
  // screens there even as another user.
  std::filesystem::permissions(screens, std::filesystem::perms::all);
  StoryRun run;
  run.ending = runInChild([&] {
    // Started as quillon is, in the story folder, which it plays as the
    // working directory: the user it becomes may not reach the folder by its
    // path.
    std::filesystem::current_path(folder.root());
    // The hook runs after the change of directory and before the session starts.
    options.beforePlaying();
    ScriptedSession session;
    session.keyCodes = keyCodes;
    session.observer = [&screens](int32_t index, const RgbImage& screen) {
      writePng(screenPath(screens, kWaitScreen, index).string(), screen);
    };
    session.closingObserver = [&screens](int32_t index, const RgbImage& screen) {
      writePng(screenPath(screens, kClosingScreen, index).string(), screen);
    };
    session.frontEnd().failNextOpen(options.withoutDisplay);
    const StoryOutcome outcome = session.run(StoryRoot::workingDirectory());
    // A failed story ends through runtimeError with its error and location; any other outcome ends
    // with its exit status.
    if (outcome.end == StoryEnd::Failed) runtimeError(outcome.error(), outcome.location());
    endProgram(exitStatusOf(outcome));
  });
  // In this path only the ending comes from the child; the outcome is not set, and the screens are
  // read back from the files.
  run.screens = readScreens(screens, kWaitScreen);
  run.closingScreens = readScreens(screens, kClosingScreen);
  std::error_code ignored;
  // The screens folder is deleted once it has been read, with errors ignored.
  std::filesystem::remove_all(screens, ignored);
  return run;
}

}  // namespace

StoryRun playStory(const StoryFolder& folder, const std::vector<int32_t>& keyCodes,
                   StoryOptions options) {
  // Setting beforePlaying is what selects the child process; without it the story plays in this
  // process.
  if (options.beforePlaying) return playInChild(folder, keyCodes, options);
  return playHere(folder, keyCodes, options);
}

StoryRun playStory(const StoryFolder& folder, std::string_view keys, StoryOptions options) {
  return playStory(folder, keyCodesOf(keys), options);
}

bool sameImage(const RgbImage& a, const RgbImage& b) {
  // Equal only when both sizes and every byte match.
  return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

// Prints the ending and the number of wait screens, so a failed expectation shows both.
void PrintTo(const StoryRun& run, std::ostream* out) {
  quillon::PrintTo(run.ending, out);
  *out << ", " << run.screens.size() << " screens";
}

}  // namespace quillon::story_test
