// preview: the story in the real window from a page of the author's
// choosing; whenever a page or picture file changes, the page shown is
// entered again, so the author sees the change at once.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "errors/runtime_error.h"
#include "player/key_wait.h"
#include "player/page_cycle.h"
#include "player/page_observer.h"
#include "player/story_state.h"
#include "quillon_tool/commands.h"
#include "quillon_tool/file_watch.h"

#if QUILLON_HAVE_WIN32_WINDOW
#include "display/win32/win32_front_end.h"
#elif QUILLON_HAVE_WINDOW
#include "display/sdl/sdl_front_end.h"
#endif

namespace quillon::tool {
namespace {

namespace fs = std::filesystem;

// What the watch has seen, for the loop that waits after the player stopped.
struct Changes {
  std::mutex mutex;
  std::condition_variable changed;
  int64_t count = 0;
  bool stopped = false;

  void add() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      ++count;
    }
    changed.notify_all();
    requestPageReentry();
  }
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopped = true;
    }
    changed.notify_all();
  }
  // Waits for a change after the `seen`th; false when the watch stopped.
  bool waitAfter(int64_t seen) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return count > seen || stopped; });
    return count > seen;
  }
  int64_t seen() {
    std::lock_guard<std::mutex> lock(mutex);
    return count;
  }
};

void rememberEnteredPage(void* context, PageStage stage, const StoryState& state) {
  if (stage == PageStage::Entering) *static_cast<int32_t*>(context) = state.PL;
}

}  // namespace

int runPreview(const PreviewOptions& options, std::ostream& out, std::ostream& err) {
  const fs::path story(options.story);
  std::string error;
  std::unique_ptr<FileWatch> watch = watchFolders({story / "pages", story / "sprites"}, error);
  if (!watch) {
    err << "quillon-tool preview: cannot watch " << options.story << ": " << error << "\n";
    return kExitUsage;
  }
#if QUILLON_HAVE_WINDOW
#if QUILLON_HAVE_WIN32_WINDOW
  Win32FrontEnd window;
#else
  SdlFrontEnd window;
#endif
  setFrontEnd(&window);
  setUpFailureReporting();
  Changes changes;
  std::thread watching([&] {
    while (watch->waitForChange()) changes.add();
    changes.stop();
  });
  int32_t page = options.page;
  setPageObserver(rememberEnteredPage, &page);
  out << "previewing " << options.story << " from page " << page
      << "; saving a page or picture file shows the page again; Escape ends\n"
      << std::flush;
  int status = kExitOk;
  for (;;) {
    const int64_t seen = changes.seen();
    const StoryOutcome outcome = runStory(StoryRoot{options.story}, page);
    if (outcome.end != StoryEnd::Failed) break;
    // A half-written file should not end the edit loop: tell what the
    // player would do and start again at that page after the next change.
    err << outcome.message << "quillon-tool preview: waiting for a change to start again at page "
        << page << "\n"
        << std::flush;
    if (!changes.waitAfter(seen)) {
      status = kExitFindings;
      break;
    }
  }
  setPageObserver(nullptr, nullptr);
  watch->stop();
  watching.join();
  setFrontEnd(nullptr);
  return status;
#else
  (void)out;
  err << "quillon-tool preview: this build has no window\n";
  return kExitFindings;
#endif
}

}  // namespace quillon::tool
