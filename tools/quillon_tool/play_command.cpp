// play: the real page cycle, headless, in this process, fed a key script.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "display/png_image.h"
#include "errors/runtime_error.h"
#include "player/page_observer.h"
#include "player/scripted_session.h"
#include "quillon_tool/commands.h"
#include "story_analysis/shown_text.h"

namespace quillon::tool {
namespace {

struct PlayRun {
  std::ostream* out = nullptr;
  std::ostream* err = nullptr;
  std::filesystem::path screenshot;
  std::filesystem::path shots;
  std::size_t keyCount = 0;
  std::optional<int32_t> enteringPage;
  int32_t shownPage = 0;

  // Every line goes out at once: should a fault end the process, what was
  // played so far has been told.
  void printLine(const std::string& line) const { *out << line << '\n' << std::flush; }

  void savePng(const std::filesystem::path& path, const RgbImage& image) const {
    if (!writePng(path.string(), image)) {
      *err << "quillon-tool play: could not write " << path.string() << "\n" << std::flush;
    }
  }
};

std::string shotName(int32_t wait, int32_t page) {
  char name[64];
  std::snprintf(name, sizeof name, "%04d-p%03d.png", static_cast<int>(wait),
                static_cast<int>(page));
  return name;
}

void onPage(void* context, PageStage stage, const StoryState& state) {
  PlayRun& run = *static_cast<PlayRun*>(context);
  if (stage == PageStage::Entering) {
    run.enteringPage = state.PL;
    return;
  }
  run.enteringPage.reset();
  run.shownPage = state.PL;
  run.printLine("page " + std::to_string(state.PL) + ": " + shownText(state.page.NM));
}

std::filesystem::path absoluteOrEmpty(const std::string& path) {
  return path.empty() ? std::filesystem::path() : std::filesystem::absolute(path);
}

// The player looks its files up in the folder: it must be a folder that may
// be searched.
std::error_code checkFolder(const std::string& story) {
  std::error_code failed;
  const auto inside = std::filesystem::status(std::filesystem::path(story) / ".", failed);
  if (!failed && !std::filesystem::is_directory(inside)) {
    failed = std::make_error_code(std::errc::not_a_directory);
  }
  return failed;
}

}  // namespace

int runPlay(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  PlayRun run;
  run.out = &out;
  run.err = &err;
  run.screenshot = absoluteOrEmpty(options.screenshot);
  run.shots = absoluteOrEmpty(options.shotsFolder);
  run.keyCount = options.keys.size();
  std::error_code failed;
  if (!run.shots.empty()) std::filesystem::create_directories(run.shots, failed);
  if (!failed) failed = checkFolder(options.story);
  if (failed) {
    err << "quillon-tool play: " << failed.message() << "\n";
    return kExitPlayUsage;
  }

  ScriptedSession session;
  session.keyCodes = options.keys;
  session.observer = [&run](int32_t wait, const RgbImage& screen) {
    if (!run.shots.empty()) run.savePng(run.shots / shotName(wait, run.shownPage), screen);
    if (static_cast<std::size_t>(wait) == run.keyCount) {
      run.printLine("keys used up on page " + std::to_string(run.shownPage) +
                    ": the player is ended with exit status " +
                    std::to_string(kScriptExhaustedStatus));
    }
  };
  // The first closing is the end of the story as the user saw it: at an
  // abort or when the keys run out, the ending; at Escape, the reset, after
  // which the player only blanks the window.
  session.closingObserver = [&run](int32_t closing, const RgbImage& screen) {
    if (run.enteringPage) {
      run.printLine("page " + std::to_string(*run.enteringPage) + ": not shown");
      run.enteringPage.reset();
    }
    if (closing != 0) return;
    if (!run.screenshot.empty()) run.savePng(run.screenshot, screen);
    if (!run.shots.empty()) run.savePng(run.shots / "end.png", screen);
  };
  // As the player, this process reports a fault with the player's message.
  setUpFailureReporting();
  setPageObserver(&onPage, &run);
  const StoryOutcome outcome = session.run(StoryRoot{options.story});
  setPageObserver(nullptr, nullptr);
  // The player's message, last, and its status, as the player ends.
  err << outcome.message << std::flush;
  return exitStatusOf(outcome);
}

}  // namespace quillon::tool
