// What the real quillon leaves on the user's streams: the abort message and
// nothing else on standard error, nothing on standard output, whatever the
// display, sound and desktop libraries underneath would print in a bare
// environment (an ssh session without a display, a machine without sound or
// session bus); and an exit status that carries the number even when standard
// error is a pipe nobody reads any more.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "errors/runtime_error.h"
#include "support/story_fixture.h"
#include "support/story_harness.h"
#include "window/xvfb_session.h"

namespace quillon {
namespace {

using namespace window_test;
using namespace story_test;
using namespace std::chrono_literals;

const std::string kNoDisplayMessage =
    std::string("\nAborting due to runtime error 1 (illegal function call) at line 20 of ") +
    kModuleName + "::()\n\n";
const std::string kTerminationMessage =
    std::string("\nAborting due to runtime error 13 (\"termination request\" signal) in ") +
    kModuleName + "::()\n\n";

// A display name no X server answers: no socket and no lock file for it.
std::string unreachableDisplay() {
  for (int number = 1000;; ++number) {
    const std::string name = std::to_string(number);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + name) &&
        !std::filesystem::exists("/tmp/.X" + name + "-lock")) {
      return ":" + name;
    }
  }
}

// No session bus: a bus address that leads nowhere (or none, with nowhere for
// the bus library to look up a per-user bus either).
constexpr const char* kNoBus = "unix:path=/nonexistent/quillon-test-bus";
// A sound server address that leads nowhere; with no sound card either, SDL
// finds no audio device at all.
constexpr const char* kNoSoundServer = "unix:/nonexistent/quillon-test-pulse";

void expectEndedWith(ChildProgram& quillon, int status, const std::string& stderrBytes,
                     const std::string& what) {
  int exitStatus = -1;
  ASSERT_TRUE(quillon.waitForExit(30s, exitStatus)) << what;
  EXPECT_EQ(exitStatus, status) << what << ": " << quillon.standardError();
  EXPECT_EQ(quillon.standardError(), stderrBytes) << what;
  EXPECT_EQ(quillon.standardOutput(), "") << what;
}

struct BareEnvironment {
  const char* what;
  EnvironmentChanges changes;
};

// The Wayland client library complains about a missing XDG_RUNTIME_DIR on
// standard error once per connection attempt; X and the bus have their own
// complaints.
TEST(QuillonWithoutReachableDisplay, WritesTheAbortMessageAndNothingElse) {
  const std::string nowhere = unreachableDisplay();
  const BareEnvironment environments[] = {
      {"ssh session: no XDG_RUNTIME_DIR, DISPLAY names no server",
       {{"XDG_RUNTIME_DIR", std::nullopt}, {"DISPLAY", nowhere}}},
      {"no XDG_RUNTIME_DIR, no DISPLAY, a Wayland display that does not exist",
       {{"XDG_RUNTIME_DIR", std::nullopt},
        {"DISPLAY", std::nullopt},
        {"WAYLAND_DISPLAY", "quillon-no-such-wayland"}}},
      {"everything named and nothing there: display, Wayland, bus, sound server",
       {{"DISPLAY", nowhere},
        {"WAYLAND_DISPLAY", "quillon-no-such-wayland"},
        {"DBUS_SESSION_BUS_ADDRESS", kNoBus},
        {"PULSE_SERVER", kNoSoundServer}}},
  };
  ASSERT_TRUE(std::filesystem::exists(quillonExecutable()))
      << "build the quillon target first: " << quillonExecutable();
  for (const BareEnvironment& environment : environments) {
    StoryFolder folder;
    // The empty display name leaves no display; the changes come on top.
    ChildProgram quillon(quillonExecutable(), folder.root(), "", environment.changes);
    expectEndedWith(quillon, 1, kNoDisplayMessage, environment.what);
  }
}

// The message is lost with the pipe, but a killed process (status 141 in a
// shell) would tell the user nothing at all.
TEST(QuillonOnABrokenPipe, ExitsWithTheErrorNumber) {
  ASSERT_TRUE(std::filesystem::exists(quillonExecutable()))
      << "build the quillon target first: " << quillonExecutable();
  StoryFolder folder;
  ChildProgram quillon(quillonExecutable(), folder.root(), "", {}, ErrorStream::BrokenPipe);
  expectEndedWith(quillon, 1, "", "no display, standard error a broken pipe");
}

class QuillonInAWindow : public ::testing::Test {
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

  const std::string& display() const { return server_->display(); }

  std::unique_ptr<XvfbServer> server_;
};

// SIGTERM from outside while the window is open ends like a runtime error;
// with standard error broken the status must still be 13.
TEST_F(QuillonInAWindow, SigtermEndsWithNumber13WhateverStandardErrorIs) {
  struct Case {
    const char* what;
    ErrorStream stream;
    std::string stderrBytes;
  };
  const Case cases[] = {
      {"standard error a file", ErrorStream::File, kTerminationMessage},
      {"standard error a broken pipe", ErrorStream::BrokenPipe, ""},
  };
  for (const Case& c : cases) {
    StoryFolder folder;
    folder.writePicture("tiny0302.VIS", kSmallPicture, kSmallPictureWidth);
    PageText page;
    page.title = "Waiting";
    page.width = kSmallPictureWidth;
    page.height = 2;
    page.picture = "tiny0302.VIS";
    folder.writePage(0, page);
    ChildProgram quillon(quillonExecutable(), folder.root(), display(), {}, c.stream);
    ASSERT_FALSE(waitForWindowOf(display(), quillon.pid()).empty())
        << c.what << ": " << quillon.standardError();
    ASSERT_EQ(::kill(quillon.pid(), SIGTERM), 0) << c.what;
    expectEndedWith(quillon, 13, c.stderrBytes, c.what);
  }
}

// The bell opens a sound device (SDL tries PulseAudio, then ALSA) and the
// window may reach for the session bus (screen saver, input methods): with
// neither there, or a bus with nothing on it, their libraries have plenty to
// complain about. The key must reach the story all the same.
TEST_F(QuillonInAWindow, WithoutSoundOrSessionBusEscapeLeavesBothStreamsEmpty) {
  StoryFolder folder;
  folder.writePicture("tiny0302.VIS", kSmallPicture, kSmallPictureWidth);
  PageText page;
  page.title = "Bell";
  page.width = kSmallPictureWidth;
  page.height = 2;
  page.picture = "tiny0302.VIS";
  page.lines = {"Ring \a the bell.", "", "", "", ""};
  folder.writePage(0, page);
  const StoryRun reference = playStory(folder, std::vector<int32_t>{27});
  ASSERT_EQ(reference.ending.exitStatus, 0) << ::testing::PrintToString(reference.ending);
  ASSERT_EQ(reference.screens.size(), 1u);

  const SessionBus bus;
  ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
  const BareEnvironment environments[] = {
      {"a bus address and a sound server that lead nowhere",
       {{"DBUS_SESSION_BUS_ADDRESS", kNoBus}, {"PULSE_SERVER", kNoSoundServer}}},
      {"no bus address, no runtime folder, no sound server",
       {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
        {"XDG_RUNTIME_DIR", std::nullopt},
        {"PULSE_SERVER", std::nullopt}}},
      // SDL connects to the bus, finds no input method and no screen saver
      // there, and keys come straight from the X server.
      {"a session bus with nothing on it, no input method's address",
       {{"DBUS_SESSION_BUS_ADDRESS", bus.address()},
        {"XDG_CONFIG_HOME", bus.folder().string()},
        {"PULSE_SERVER", kNoSoundServer}}},
  };
  for (const BareEnvironment& environment : environments) {
    ChildProgram quillon(quillonExecutable(), folder.root(), display(), environment.changes);
    const std::string window = waitForWindowOf(display(), quillon.pid());
    ASSERT_FALSE(window.empty()) << environment.what << ": " << quillon.standardError();
    // The page with the bell is on screen: its text has been printed.
    RgbImage shown;
    ASSERT_TRUE(waitForScreen(display(), window, reference.screens[0], shown))
        << environment.what << ": " << describeDifference(shown, reference.screens[0]);
    EXPECT_TRUE(pressKeys(display(), window, {"Escape"})) << environment.what;
    expectEndedWith(quillon, 0, "", environment.what);
  }
}

}  // namespace
}  // namespace quillon
