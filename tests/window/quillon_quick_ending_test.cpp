// Quick endings, many times over, while another process keeps a core busy:
// quillon starts under a private Xvfb, shows its first screen, and a real
// XTEST key (sent at once or after a short random delay) ends it, by Escape
// or through a missing page. Every run must end with exactly its status and
// its standard-error bytes. An ending races the window's own traffic with the
// X server (key releases, wake-ups, the window's destruction); a fault there
// shows only now and then, so one run proves nothing and a hundred do.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "errors/runtime_error.h"
#include "support/story_fixture.h"
#include "support/story_harness.h"
#include "window/xvfb_session.h"

namespace quillon {
namespace {

using namespace window_test;
using namespace story_test;
using namespace std::chrono_literals;

constexpr int kCycles = 100;
constexpr int32_t kMissingPage = 5;
// Delays from 1 ms up to about two presenter passes; half the keys go at once.
constexpr int kLongestDelayMs = 25;
// xdotool's own typing speed: the key goes up 6 ms after it went down, while
// the window is still ending.
constexpr std::chrono::milliseconds kQuickTypingDelay{12};
// Fixed, so that a failure names a cycle whose delay can be tried again.
constexpr std::mt19937::result_type kDelaySeed = 20240610;

// A child process that spins on one core until the test ends.
class BusyCore {
 public:
  BusyCore() {
    pid_ = fork();
    if (pid_ == 0) {
      execlp("sh", "sh", "-c", "while :; do :; done", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~BusyCore() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  BusyCore(const BusyCore&) = delete;
  BusyCore& operator=(const BusyCore&) = delete;
  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// Page 0 offers one choice, to a page whose file is missing.
void writeStory(StoryFolder& folder) {
  folder.writePicture("tiny0302.VIS", kSmallPicture, kSmallPictureWidth);
  PageText start;
  start.title = "Quick endings";
  start.width = kSmallPictureWidth;
  start.height = 2;
  start.picture = "tiny0302.VIS";
  start.choices[0] = {"m", kMissingPage, 0, "Missing"};
  start.lines = {"Escape ends, m leads nowhere.", "", "", "", ""};
  folder.writePage(0, start);
}

struct QuickEnding {
  const char* what;
  const char* key;  // as xdotool names it
  int status;
  std::string standardError;
};

void PrintTo(const QuickEnding& ending, std::ostream* out) { *out << ending.what; }

class QuillonQuickEndings : public ::testing::TestWithParam<QuickEnding> {
 protected:
  void SetUp() override {
    if (!xvfbToolsAvailable()) {
      GTEST_SKIP() << "Xvfb, xdotool, xwininfo or ImageMagick's import is not installed";
    }
    ASSERT_TRUE(std::filesystem::exists(quillonExecutable()))
        << "build the quillon target first: " << quillonExecutable();
    server_ = std::make_unique<XvfbServer>();
    ASSERT_TRUE(server_->running()) << "Xvfb did not start";
  }

  std::unique_ptr<XvfbServer> server_;
};

TEST_P(QuillonQuickEndings, EveryRunEndsWithItsStatusAndExactlyItsMessage) {
  const QuickEnding& ending = GetParam();
  StoryFolder folder;
  writeStory(folder);
  const StoryRun reference = playStory(folder, std::vector<int32_t>{27});
  ASSERT_FALSE(reference.screens.empty()) << ::testing::PrintToString(reference.ending);
  const RgbImage& firstScreen = reference.screens[0];

  BusyCore busy;
  ASSERT_TRUE(busy.running());
  std::mt19937 random(kDelaySeed);
  std::uniform_int_distribution<int> delayMs(1, kLongestDelayMs);
  const std::string& display = server_->display();
  std::vector<std::string> failures;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    const int delay = cycle % 2 == 0 ? 0 : delayMs(random);
    std::ostringstream run;
    run << "cycle " << cycle << " (key after " << delay << " ms): ";

    ChildProgram quillon(quillonExecutable(), folder.root(), display);
    const std::string window = waitForWindowOf(display, quillon.pid());
    ASSERT_FALSE(window.empty()) << run.str() << "no window; " << quillon.standardError();
    RgbImage shown;
    ASSERT_TRUE(waitForScreen(display, window, firstScreen, shown))
        << run.str() << "first screen: " << describeDifference(shown, firstScreen);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    const bool sent = pressKeys(display, window, {ending.key}, kQuickTypingDelay);

    int status = -1;
    ASSERT_TRUE(quillon.waitForExit(20s, status)) << run.str() << "still running";
    const std::string standardError = quillon.standardError();
    if (!sent || status != ending.status || standardError != ending.standardError) {
      run << (sent ? "" : "key not sent or left held down; ") << "status " << status
          << ", standard error " << ::testing::PrintToString(standardError);
      failures.push_back(run.str());
    }
  }
  EXPECT_EQ(failures, std::vector<std::string>{}) << failures.size() << " of " << kCycles;
}

INSTANTIATE_TEST_SUITE_P(
    UnderLoad, QuillonQuickEndings,
    ::testing::Values(
        QuickEnding{"Escape", "Escape", 0, ""},
        QuickEnding{
            "MissingPage", "m", 2,
            std::string("\nAborting due to runtime error 2 (file not found) at line 47 of ") +
                kModuleName + "::()\n\n"}),
    [](const ::testing::TestParamInfo<QuickEnding>& param) {
      return std::string(param.param.what);
    });

}  // namespace
}  // namespace quillon
