// The SDL window in this process under a private Xvfb: what it shows with
// each presentation back end, and the key strings real X key events and close
// requests give pollKey.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "display/executable_path.h"
#include "display/framebuffer.h"
#include "display/front_end.h"
#include "display/key_queue.h"
#include "display/page_drawing.h"
#include "display/png_image.h"
#include "display/sdl/sdl_front_end.h"
#include "display/window_title.h"
#include "support/story_harness.h"
#include "window/xvfb_session.h"

namespace quillon {
namespace {

using namespace window_test;
using namespace std::chrono_literals;

constexpr const char* kMarkerKey = "z";

// Bands of colours from every part of the palette, and single pixels at the
// corners, so that a shifted, scaled or wrongly coloured image shows.
void drawTestPattern() {
  for (int32_t band = 0; band < 20; ++band) {
    const auto top = static_cast<float>(band * 10);
    fillBox(0, top, 319, top + 9, band * 13 + 1);
  }
  fillBox(100, 50, 219, 149, 40);
  setPixel(0, 0, 15);
  setPixel(319, 0, 14);
  setPixel(0, 199, 12);
  setPixel(319, 199, 10);
  copyPage(1, 0);
}

class SdlWindowUnderXvfb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (xvfbToolsAvailable()) {
      server_ = std::make_unique<XvfbServer>();
    }
  }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    if (!xvfbToolsAvailable()) {
      GTEST_SKIP() << "Xvfb, xdotool, xwininfo or ImageMagick's import is not installed";
    }
    ASSERT_TRUE(server_ && server_->running()) << "Xvfb did not start";
    setenv("DISPLAY", server_->display().c_str(), 1);
  }

  void TearDown() override {
    closeDisplay();
    setFrontEnd(nullptr);
  }

  void openWith(std::vector<SdlBackEnd> order) {
    frontEnd_ = std::make_unique<SdlFrontEnd>(std::move(order));
    setFrontEnd(frontEnd_.get());
    ASSERT_EQ(openScreen(kScreenWidth, kScreenHeight, kStoryDepth, kStoryPageCount), 0);
    setPages(1, 0);
    window_ = waitForWindowOf(display(), getpid());
    ASSERT_FALSE(window_.empty()) << "no window appeared";
    clearKeyQueue();
  }

  static const std::string& display() { return server_->display(); }

  // Waits until the window shows `image` scaled by a whole factor to fit its
  // size (a factor of 1 when it kept its own).
  static bool waitForScaledScreen(const std::string& window, const RgbImage& image,
                                  RgbImage& last) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    do {
      if (captureWindow(display(), window, last) && showsImageScaled(last, image)) {
        return true;
      }
      std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }

  // Key strings that arrive before the marker key, which is pressed last.
  std::vector<std::string> keyStringsBeforeMarker() {
    std::vector<std::string> received;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string key = pollKey();
      if (key == kMarkerKey) {
        return received;
      }
      if (!key.empty()) {
        received.push_back(key);
      } else {
        std::this_thread::sleep_for(5ms);
      }
    }
    received.push_back("(marker key never arrived)");
    return received;
  }

  // The key strings real key events (XTEST) give, up to the marker key.
  std::vector<std::string> keyStringsOfRealKeys(std::vector<std::string> keys) {
    keys.push_back(kMarkerKey);
    if (!pressRealKeys(display(), window_, keys)) {
      return {"(xdotool failed)"};
    }
    return keyStringsBeforeMarker();
  }

  static std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<SdlFrontEnd> frontEnd_;
  std::string window_;
};

// Runs `undo` when the test ends, however it ends.
class AtExit {
 public:
  explicit AtExit(std::function<void()> undo) : undo_(std::move(undo)) {}
  ~AtExit() { undo_(); }
  AtExit(const AtExit&) = delete;
  AtExit& operator=(const AtExit&) = delete;

 private:
  std::function<void()> undo_;
};

// The keys of the digit row and the punctuation keys of a US keyboard, as
// xdotool names them.
const char* const kDigitAndPunctuationKeys[] = {
    "1",         "2",          "3",           "4",
    "5",         "6",          "7",           "8",
    "9",         "0",          "minus",       "equal",
    "grave",     "backslash",  "bracketleft", "bracketright",
    "semicolon", "apostrophe", "comma",       "period",
    "slash"};
// Keypad keys as they are without Num Lock: 0 to 9 and the point.
const char* const kKeypadKeys[] = {"KP_Insert", "KP_End",   "KP_Down",  "KP_Next",
                                   "KP_Left",   "KP_Begin", "KP_Right", "KP_Home",
                                   "KP_Up",     "KP_Prior", "KP_Delete"};

std::unique_ptr<XvfbServer> SdlWindowUnderXvfb::server_;

class SdlBackEndUnderXvfb : public SdlWindowUnderXvfb,
                            public ::testing::WithParamInterface<SdlBackEnd> {};

TEST_P(SdlBackEndUnderXvfb, ShowsTheVisiblePagePixelForPixel) {
  openWith({GetParam()});
  ASSERT_EQ(frontEnd_->backEnd(), GetParam());
  EXPECT_FALSE(frontEnd_->startedFullScreen());
  drawTestPattern();
  const RgbImage expected = renderPage(0);
  RgbImage shown;
  EXPECT_TRUE(waitForScreen(display(), window_, expected, shown))
      << describeDifference(shown, expected);

  const WindowInfo info = windowInfo(display(), window_);
  EXPECT_EQ(info.width, kScreenWidth);
  EXPECT_EQ(info.height, kScreenHeight);
  EXPECT_EQ(info.title, windowTitleFromPath(executablePath()));
}

TEST_P(SdlBackEndUnderXvfb, DrawsOnlyTheChangedRowsInTheirPlace) {
  openWith({GetParam()});
  drawTestPattern();
  RgbImage shown;
  ASSERT_TRUE(waitForScreen(display(), window_, renderPage(0), shown));
  // Drawing straight onto the visible page marks just these rows changed.
  setPages(0, 0);
  fillBox(10, 57, 30, 61, 4);
  setPixel(319, 120, 9);
  const RgbImage expected = renderPage(0);
  EXPECT_TRUE(waitForScreen(display(), window_, expected, shown))
      << describeDifference(shown, expected);
}

TEST_P(SdlBackEndUnderXvfb, AltEnterSwitchesToFullScreenAndBackWithTheWholePicture) {
  openWith({GetParam()});
  drawTestPattern();
  const RgbImage expected = renderPage(0);
  RgbImage shown;
  ASSERT_TRUE(waitForScreen(display(), window_, expected, shown));

  // Full screen and back. Each press is one switch, however close together
  // they come.
  ASSERT_TRUE(pressKeys(display(), window_, {"alt+Return", "alt+Return"}));
  EXPECT_TRUE(waitForScreen(display(), window_, expected, shown))
      << describeDifference(shown, expected);
  const WindowInfo info = windowInfo(display(), window_);
  EXPECT_TRUE(info.viewable);
  EXPECT_EQ(info.width, kScreenWidth);
  EXPECT_EQ(info.height, kScreenHeight);
  // Neither switch queued a key.
  EXPECT_EQ(pollKey(), "");
}

std::string backEndName(const ::testing::TestParamInfo<SdlBackEnd>& param) {
  switch (param.param) {
    case SdlBackEnd::AcceleratedRenderer:
      return "AcceleratedRenderer";
    case SdlBackEnd::SoftwareRenderer:
      return "SoftwareRenderer";
    case SdlBackEnd::WindowSurface:
      return "WindowSurface";
  }
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(EachBackEnd, SdlBackEndUnderXvfb,
                         ::testing::Values(SdlBackEnd::AcceleratedRenderer,
                                           SdlBackEnd::SoftwareRenderer, SdlBackEnd::WindowSurface),
                         backEndName);
TEST_P(SdlBackEndUnderXvfb, FullScreenShowsTheImageScaledByAWholeFactorOnBlack) {
  openWith({GetParam()});
  // The presentation tried when no window opens: reopen the window that way.
  ASSERT_EQ(frontEnd_->openWindow("full", kScreenWidth, kScreenHeight, kStoryDepth, true), 0);
  EXPECT_TRUE(frontEnd_->startedFullScreen());
  const std::string window = waitForWindowOf(display(), getpid());
  ASSERT_FALSE(window.empty());
  drawTestPattern();
  const RgbImage expected = renderPage(0);
  RgbImage shown;
  WindowInfo info;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!(info = windowInfo(display(), window)).viewable &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(info.viewable) << "window " << window << (info.found ? " unmapped" : " gone");
  // Without a window manager the X server keeps the window's own size.
  if (info.width > kScreenWidth) {
    EXPECT_TRUE(waitForScaledScreen(window, expected, shown))
        << shown.width << " x " << shown.height;
  } else {
    std::cout << "full screen was not granted (no window manager); " << info.width << " x "
              << info.height << "\n";
  }
}

TEST_F(SdlWindowUnderXvfb, KeyEventsGiveTheKeyStringsOfAWindowsKeyboard) {
  openWith({kSdlBackEndOrder.begin(), kSdlBackEndOrder.end()});
  struct Case {
    std::vector<std::string> keys;  // xdotool key names, pressed in order
    std::vector<std::string> expected;
  };
  const std::string up = "\xFF\x48";
  const Case cases[] = {
      {{"a", "Up", "Escape"}, {"a", up, "\x1b"}},
      {{"A"}, {"A"}},
      {{"ctrl+c"}, {"\x03"}},
      {{"ctrl+Return"}, {"\n"}},
      {{"ctrl+BackSpace"}, {"\x7f"}},
      {{"Tab", "BackSpace", "Return"}, {"\t", "\b", "\r"}},
      {{"shift+Tab"}, {"\xFF\x0f", "\t"}},
      {{"F1", "ctrl+Right", "Delete"}, {"\xFF\x3b", "\xFF\x74", "\xFF\x53"}},
      {{"eacute"}, {"\x82"}},
      {{"KP_Up"}, {up}},
      // System keys and F10 give nothing, not even the text of Alt+A.
      {{"alt+a", "F10", "alt+Up", "alt+F4"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> keys = c.keys;
    keys.push_back(kMarkerKey);
    ASSERT_TRUE(pressKeys(display(), window_, keys));
    EXPECT_EQ(keyStringsBeforeMarker(), c.expected) << c.keys.front();
  }
  // The Alt+F4 above neither closed nor hid the window.
  EXPECT_TRUE(windowInfo(display(), window_).viewable);
}

// On this US layout right Alt is an Alt key: with Shift the text X makes is
// the shifted character, not an AltGr one, and the press is a system key.
// Ctrl+Alt acts as AltGr, and no key of the layout has an AltGr character.
TEST_F(SdlWindowUnderXvfb, RealAltCombinationsTypeWhatAWindowsKeyboardTypes) {
  openWith({kSdlBackEndOrder.begin(), kSdlBackEndOrder.end()});
  for (const char* key : kDigitAndPunctuationKeys) {
    const std::string rightAltShift = std::string("Alt_R+shift+") + key;
    EXPECT_EQ(keyStringsOfRealKeys({rightAltShift}), std::vector<std::string>{}) << rightAltShift;
    const std::string ctrlAlt = std::string("ctrl+alt+") + key;
    EXPECT_EQ(keyStringsOfRealKeys({ctrlAlt}), std::vector<std::string>{}) << ctrlAlt;
    const std::string ctrlAltShift = std::string("ctrl+alt+shift+") + key;
    EXPECT_EQ(keyStringsOfRealKeys({ctrlAltShift}), std::vector<std::string>{}) << ctrlAltShift;
  }
  // What stays: Shift alone types, right Alt with a letter gives nothing, and
  // keys without a character keep their Ctrl+Alt codes. (The server keeps
  // Ctrl+Alt with a function key for itself: it switches consoles.)
  EXPECT_EQ(keyStringsOfRealKeys({"shift+1", "Alt_R+a", "ctrl+alt+Up", "ctrl+alt+End"}),
            (std::vector<std::string>{"!", "\xFF\x98", "\xFF\x9f"}));
}

// With Num Lock on, a keypad key's base character is its digit, which Ctrl
// types nothing with; with Num Lock off the keys are cursor keys.
TEST_F(SdlWindowUnderXvfb, RealCtrlKeypadKeysFollowNumLock) {
  openWith({kSdlBackEndOrder.begin(), kSdlBackEndOrder.end()});
  EXPECT_EQ(keyStringsOfRealKeys({"ctrl+KP_Insert", "ctrl+KP_Home", "ctrl+KP_Delete"}),
            (std::vector<std::string>{"\xFF\x92", "\xFF\x77", "\xFF\x93"}));
  ASSERT_TRUE(pressRealKeys(display(), window_, {"Num_Lock"}));
  AtExit numLockOff([this] { keyStringsOfRealKeys({"Num_Lock"}); });
  EXPECT_EQ(keyStringsOfRealKeys({"KP_Insert", "KP_Delete", "KP_Prior"}),
            (std::vector<std::string>{"0", ".", "9"}));
  for (const char* key : kKeypadKeys) {
    const std::string ctrlKey = std::string("ctrl+") + key;
    EXPECT_EQ(keyStringsOfRealKeys({ctrlKey}), std::vector<std::string>{}) << ctrlKey;
  }
}

// A layout with a third level (German): AltGr and Ctrl+Alt type its
// characters, Alt alone stays a system key.
TEST_F(SdlWindowUnderXvfb, RealAltGrTypesTheLayoutsThirdLevel) {
  if (!programsAvailable({"setxkbmap"})) {
    GTEST_SKIP() << "setxkbmap is not installed";
  }
  openWith({kSdlBackEndOrder.begin(), kSdlBackEndOrder.end()});
  ASSERT_EQ(runOnDisplay(display(), {"setxkbmap", "de"}).exitStatus, 0);
  // The layout goes back for the other tests, and the window has seen the
  // change before it closes.
  AtExit usLayoutAgain([this] {
    runOnDisplay(display(), {"setxkbmap", "us"});
    keyStringsOfRealKeys({});
  });
  EXPECT_EQ(keyStringsOfRealKeys({"ISO_Level3_Shift+q", "ctrl+alt+q", "ISO_Level3_Shift+7",
                                  "ctrl+alt+8", "alt+q", "q"}),
            (std::vector<std::string>{"@", "@", "{", "[", "q"}));
}

// Nothing stops a resize without a window manager: once xdotool is done, the
// server has made the window larger, and the window goes back to its size.
TEST_F(SdlWindowUnderXvfb, ResizedWindowGoesBackToItsOwnSize) {
  openWith({kSdlBackEndOrder.begin(), kSdlBackEndOrder.end()});
  drawTestPattern();
  const RgbImage expected = renderPage(0);
  RgbImage shown;
  ASSERT_TRUE(waitForScreen(display(), window_, expected, shown));
  ASSERT_EQ(runOnDisplay(display(), {"xdotool", "windowsize", window_, "640", "400"}).exitStatus,
            0);
  EXPECT_TRUE(waitUntil([&] {
    const WindowInfo info = windowInfo(display(), window_);
    return info.width == kScreenWidth && info.height == kScreenHeight;
  }));
  EXPECT_TRUE(waitForScreen(display(), window_, expected, shown))
      << describeDifference(shown, expected);
}

TEST_F(SdlWindowUnderXvfb, CloseRequestQueuesTheCloseKeyAndKeepsTheWindow) {
  openWith({kSdlBackEndOrder.begin(), kSdlBackEndOrder.end()});
  ASSERT_TRUE(sendCloseRequest(display(), window_));
  ASSERT_TRUE(pressKeys(display(), window_, {kMarkerKey}));
  EXPECT_EQ(keyStringsBeforeMarker(), std::vector<std::string>{"\xFF\x6b"});
  EXPECT_TRUE(windowInfo(display(), window_).viewable);

  // A window manager turns Alt+F4 into a close request; that one changes nothing.
  ASSERT_TRUE(pressKeys(display(), window_, {"alt+F4"}));
  ASSERT_TRUE(sendCloseRequest(display(), window_));
  ASSERT_TRUE(pressKeys(display(), window_, {kMarkerKey}));
  EXPECT_EQ(keyStringsBeforeMarker(), std::vector<std::string>{});
  EXPECT_TRUE(windowInfo(display(), window_).viewable);
}

TEST_F(SdlWindowUnderXvfb, ReopeningTheDisplayShowsANewBlackWindow) {
  openWith({kSdlBackEndOrder.begin(), kSdlBackEndOrder.end()});
  drawTestPattern();
  RgbImage shown;
  ASSERT_TRUE(waitForScreen(display(), window_, renderPage(0), shown));
  ASSERT_EQ(resetScreen(), 0);
  const std::string reopened = waitForWindowOf(display(), getpid());
  ASSERT_FALSE(reopened.empty());
  RgbImage black;
  black.width = kScreenWidth;
  black.height = kScreenHeight;
  black.rgb.assign(static_cast<std::size_t>(kScreenWidth * kScreenHeight * 3), 0);
  EXPECT_TRUE(waitForScreen(display(), reopened, black, shown)) << describeDifference(shown, black);
  EXPECT_EQ(windowInfo(display(), reopened).title, windowTitleFromPath(executablePath()));
}

// The window under a real window manager (openbox), on a server of its own.
class SdlWindowUnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xvfbToolsAvailable() || !programsAvailable({"openbox", "xprop"})) {
      GTEST_SKIP() << "Xvfb, xdotool, xwininfo, ImageMagick's import, openbox or xprop is not "
                      "installed";
    }
    server_ = std::make_unique<XvfbServer>();
    ASSERT_TRUE(server_->running()) << "Xvfb did not start";
    windowManager_ = std::make_unique<WindowManager>(display());
    ASSERT_TRUE(windowManager_->running()) << "openbox did not start: " << windowManager_->log();
    setenv("DISPLAY", display().c_str(), 1);
    frontEnd_ = std::make_unique<SdlFrontEnd>();
    setFrontEnd(frontEnd_.get());
    ASSERT_EQ(openScreen(kScreenWidth, kScreenHeight, kStoryDepth, kStoryPageCount), 0);
    setPages(1, 0);
    window_ = waitForWindowOf(display(), getpid());
    ASSERT_FALSE(window_.empty()) << "no window appeared";
    clearKeyQueue();
    drawTestPattern();
    expected_ = renderPage(0);
    RgbImage shown;
    ASSERT_TRUE(waitForScreen(display(), window_, expected_, shown))
        << describeDifference(shown, expected_);
  }

  void TearDown() override {
    closeDisplay();
    setFrontEnd(nullptr);
  }

  const std::string& display() const { return server_->display(); }

  bool inState(const char* state) const {
    return windowProperty(display(), window_, "_NET_WM_STATE").find(state) != std::string::npos;
  }

  // Full screen as the window manager grants it: the window covers the
  // screen, in the full-screen state, showing the image scaled.
  bool showsFullScreen() const {
    const WindowInfo info = windowInfo(display(), window_);
    RgbImage shown;
    return info.width == kServerWidth && info.height == kServerHeight &&
           inState("_NET_WM_STATE_FULLSCREEN") && captureWindow(display(), window_, shown) &&
           showsImageScaled(shown, expected_);
  }

  // The window of its own size, showing the image pixel for pixel.
  bool showsWindowed() const {
    const WindowInfo info = windowInfo(display(), window_);
    RgbImage shown;
    return info.viewable && info.width == kScreenWidth && info.height == kScreenHeight &&
           !inState("_NET_WM_STATE_FULLSCREEN") && captureWindow(display(), window_, shown) &&
           story_test::sameImage(shown, expected_);
  }

  static constexpr int32_t kServerWidth = 1024;
  static constexpr int32_t kServerHeight = 768;
  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<WindowManager> windowManager_;
  std::unique_ptr<SdlFrontEnd> frontEnd_;
  std::string window_;
  RgbImage expected_;
};

// Window managers offer maximising only to windows they may resize; the
// frame hints keep the button while no size but the window's own fits them.
TEST_F(SdlWindowUnderWindowManager, FrameOffersMaximisingButNoOtherSize) {
  const std::string actions = windowProperty(display(), window_, "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_NE(actions.find("_NET_WM_ACTION_MAXIMIZE_HORZ"), std::string::npos) << actions;
  EXPECT_NE(actions.find("_NET_WM_ACTION_MAXIMIZE_VERT"), std::string::npos) << actions;
  EXPECT_NE(actions.find("_NET_WM_ACTION_FULLSCREEN"), std::string::npos) << actions;

  // The window manager handles requests in order: once the window has moved,
  // the resize before it has been dealt with.
  const WindowInfo before = windowInfo(display(), window_);
  ASSERT_EQ(runOnDisplay(display(), {"xdotool", "windowsize", window_, "640", "400"}).exitStatus,
            0);
  ASSERT_EQ(
      runOnDisplay(display(), {"xdotool", "windowmove", "--sync", window_, "7", "9"}).exitStatus,
      0);
  const WindowInfo after = windowInfo(display(), window_);
  EXPECT_EQ(after.width, before.width);
  EXPECT_EQ(after.height, before.height);
  EXPECT_TRUE(showsWindowed());
}

// The maximise button switches to full screen instead, and Alt+Enter
// switches back and forth; neither queues a key.
TEST_F(SdlWindowUnderWindowManager, MaximisingSwitchesToFullScreenAndAltEnterBack) {
  ASSERT_TRUE(sendMaximiseRequest(display(), window_));
  EXPECT_TRUE(waitUntil([this] { return showsFullScreen(); }))
      << windowProperty(display(), window_, "_NET_WM_STATE");
  EXPECT_FALSE(inState("_NET_WM_STATE_MAXIMIZED"));

  ASSERT_TRUE(pressRealKeys(display(), window_, {"alt+Return"}));
  EXPECT_TRUE(waitUntil([this] { return showsWindowed(); }))
      << windowProperty(display(), window_, "_NET_WM_STATE");

  ASSERT_TRUE(pressRealKeys(display(), window_, {"alt+Return"}));
  EXPECT_TRUE(waitUntil([this] { return showsFullScreen(); }));
  ASSERT_TRUE(pressRealKeys(display(), window_, {"alt+Return"}));
  EXPECT_TRUE(waitUntil([this] { return showsWindowed(); }));
  EXPECT_EQ(pollKey(), "");
}

}  // namespace
}  // namespace quillon
