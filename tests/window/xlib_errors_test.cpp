// X errors never end the player through Xlib's own handlers, which print to
// standard error and exit(1): a protocol error is ignored whenever it comes
// (while SDL's video is up, and after SDL has put back the handler it found
// at its start), and a lost connection ends the program with error 1 and
// nothing on standard error but the abort message.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "display/framebuffer.h"
#include "display/front_end.h"
#include "display/sdl/sdl_front_end.h"
#include "display/sdl/sdl_x11.h"
#include "errors/runtime_error.h"
#include "support/child_process.h"
#include "support/story_fixture.h"
#include "support/story_harness.h"
#include "window/xvfb_session.h"

// Last: Xlib's macros (None, Status, Bool) would clash with the headers above.
#include <X11/Xlib.h>

namespace quillon {
namespace {

using namespace window_test;
using namespace std::chrono_literals;

// The request of the original fault: an event sent to a window already
// destroyed. The connection is closed without waiting for the reply, as SDL
// closes its own at the end, so the error arrives inside XCloseDisplay.
bool sendToDestroyedWindowAndClose(const std::string& display) {
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) {
    return false;
  }
  const Window gone =
      XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(connection, gone);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.format = 32;
  event.xclient.window = gone;
  XSendEvent(connection, gone, False, NoEventMask, &event);
  XCloseDisplay(connection);
  return true;
}

class XlibErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xvfbToolsAvailable()) {
      GTEST_SKIP() << "Xvfb, xdotool, xwininfo or ImageMagick's import is not installed";
    }
    server_ = std::make_unique<XvfbServer>();
    ASSERT_TRUE(server_->running()) << "Xvfb did not start";
  }

  std::unique_ptr<XvfbServer> server_;
};

TEST_F(XlibErrors, ProtocolErrorsAreIgnoredWhileTheWindowIsOpenAndAfterItCloses) {
  const std::string display = server_->display();
  const ChildResult result = runInChild([&display] {
    setenv("DISPLAY", display.c_str(), 1);
    static SdlFrontEnd window;
    setFrontEnd(&window);
    if (openScreen(kScreenWidth, kScreenHeight, kStoryDepth, kStoryPageCount) != 0) {
      std::fputs("no window", stdout);
      return;
    }
    const bool whileOpen = sendToDestroyedWindowAndClose(display);
    closeDisplay();  // SDL's video quits and puts back the handler it found
    const bool afterClose = sendToDestroyedWindowAndClose(display);
    std::printf("%d %d %llu", whileOpen, afterClose,
                static_cast<unsigned long long>(ignoredXProtocolErrors()));
  });
  EXPECT_TRUE(result.exited) << ::testing::PrintToString(result);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.stdoutBytes, "1 1 2");
  EXPECT_EQ(result.stderrBytes, "");
}

// The X server goes away under a running player: the session ended, or the
// server crashed. The player ends as it does when no display can be opened.
TEST_F(XlibErrors, LosingTheDisplayEndsThePlayerWithErrorOneAndOnlyItsMessage) {
  ASSERT_TRUE(std::filesystem::exists(quillonExecutable()))
      << "build the quillon target first: " << quillonExecutable();
  story_test::StoryFolder folder;
  folder.writePicture("tiny0302.VIS", story_test::kSmallPicture, story_test::kSmallPictureWidth);
  story_test::PageText start;
  start.title = "Wait here";
  start.width = story_test::kSmallPictureWidth;
  start.height = 2;
  start.picture = "tiny0302.VIS";
  folder.writePage(0, start);
  const story_test::StoryRun reference = story_test::playStory(folder, std::vector<int32_t>{27});
  ASSERT_FALSE(reference.screens.empty()) << ::testing::PrintToString(reference.ending);

  ChildProgram quillon(quillonExecutable(), folder.root(), server_->display());
  const std::string window = waitForWindowOf(server_->display(), quillon.pid());
  ASSERT_FALSE(window.empty()) << quillon.standardError();
  RgbImage shown;
  ASSERT_TRUE(waitForScreen(server_->display(), window, reference.screens[0], shown))
      << describeDifference(shown, reference.screens[0]);

  server_.reset();  // stops Xvfb
  int status = -1;
  ASSERT_TRUE(quillon.waitForExit(20s, status));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(quillon.standardError(),
            std::string("\nAborting due to runtime error 1 (illegal function call) in ") +
                kModuleName + "::()\n\n");
}

}  // namespace
}  // namespace quillon
