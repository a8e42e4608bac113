// The quillon executable under a private Xvfb, driven by real X key events
// and close requests: each key leads to the page the fixture story keys by
// its key string, and the window must show the same screen as the headless
// player does for the same key strings.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "display/key_queue.h"
#include "display/window_title.h"
#include "errors/runtime_error.h"
#include "support/story_fixture.h"
#include "support/story_harness.h"
#include "window/xvfb_session.h"

namespace quillon {
namespace {

using namespace window_test;
using namespace story_test;
using namespace std::chrono_literals;

constexpr int32_t kWrongPage = 9;

PageText keyedPage(const std::string& title, const std::vector<ChoiceText>& choices) {
  PageText page;
  page.title = title;
  page.width = kSmallPictureWidth;
  page.height = 2;
  page.picture = "tiny0302.VIS";
  for (std::size_t i = 0; i < choices.size(); ++i) {
    page.choices[i] = choices[i];
  }
  page.lines = {"Each page is reached by one key.", "", "", "", ""};
  return page;
}

// Page n + 1 is reached from page n by the n-th key of the walk below; a key
// that gives anything else either matches nothing (the screen stays) or leads
// to the wrong page.
void writeKeyStory(StoryFolder& folder) {
  folder.writePicture("tiny0302.VIS", kSmallPicture, kSmallPictureWidth);
  folder.writePage(0, keyedPage("Press A", {{"a", 1, 0, "A"}}));
  folder.writePage(1, keyedPage("Press Up", {{"\xFF\x48", 2, 0, "Up"}}));
  folder.writePage(2, keyedPage("Press Escape", {{"\x1b", 3, 0, "Esc"}}));
  folder.writePage(3, keyedPage("Press Ctrl+C", {{"\x03", 4, 0, "^C"}}));
  folder.writePage(4, keyedPage("Press Ctrl+Backspace", {{"\x7f", 5, 0, "^BS"}}));
  folder.writePage(5, keyedPage("Alt+A and F10 then e acute", {{"a", kWrongPage, 0, "a"},
                                                               {"\xFF\x1e", kWrongPage, 0, "Alt+A"},
                                                               {"\xFF\x44", kWrongPage, 0, "F10"},
                                                               {"\x82", 6, 0, "e acute"}}));
  folder.writePage(6, keyedPage("Close the window", {{"\xFF\x6b", 7, 0, "Close"}}));
  folder.writePage(7, keyedPage("The end", {}));
  folder.writePage(kWrongPage, keyedPage("Wrong key", {}));
}

// The key codes the walk should produce, for the headless reference run.
const std::vector<int32_t> kWalkCodes = {'a', extendedKeyCode(72), 27, 3, 127,
                                         130, kCloseKeyCode,       27};

class QuillonUnderXvfb : public ::testing::Test {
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

TEST_F(QuillonUnderXvfb, KeysCloseRequestsAndFullScreenDriveTheStory) {
  StoryFolder folder;
  writeKeyStory(folder);
  const StoryRun reference = playStory(folder, kWalkCodes);
  ASSERT_EQ(reference.ending.exitStatus, 0) << ::testing::PrintToString(reference.ending);
  ASSERT_EQ(reference.screens.size(), 8u);

  ChildProgram quillon(quillonExecutable(), folder.root(), display());
  const std::string window = waitForWindowOf(display(), quillon.pid());
  ASSERT_FALSE(window.empty()) << quillon.standardError();

  const WindowInfo info = windowInfo(display(), window);
  EXPECT_EQ(info.width, 320);
  EXPECT_EQ(info.height, 200);
  EXPECT_EQ(info.title, windowTitleFromPath(quillonExecutable().string()));

  RgbImage shown;
  ASSERT_TRUE(waitForScreen(display(), window, reference.screens[0], shown))
      << "start page: " << describeDifference(shown, reference.screens[0]);

  struct Step {
    const char* what;
    std::vector<std::string> keys;
  };
  const Step steps[] = {
      {"A gives 97", {"a"}},
      {"Up gives 255 72", {"Up"}},
      {"Escape gives 27", {"Escape"}},
      {"Ctrl+C gives 3", {"ctrl+c"}},
      {"Ctrl+Backspace gives 127", {"ctrl+BackSpace"}},
      {"Alt+A and F10 give nothing, e acute gives 130", {"alt+a", "F10", "eacute"}},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    ASSERT_TRUE(pressKeys(display(), window, steps[i].keys));
    const RgbImage& expected = reference.screens[i + 1];
    ASSERT_TRUE(waitForScreen(display(), window, expected, shown))
        << steps[i].what << ": " << describeDifference(shown, expected);
  }

  // The close button: the close key, and the window stays.
  ASSERT_TRUE(sendCloseRequest(display(), window));
  ASSERT_TRUE(waitForScreen(display(), window, reference.screens[7], shown))
      << "close request gives 255 107: " << describeDifference(shown, reference.screens[7]);
  EXPECT_TRUE(windowInfo(display(), window).viewable);
  EXPECT_TRUE(quillon.stillRunning());

  // Full screen and back: the window survives and shows the whole picture.
  // Each press is one switch, however close together they come.
  ASSERT_TRUE(pressKeys(display(), window, {"alt+Return", "alt+Return"}));
  EXPECT_TRUE(waitForScreen(display(), window, reference.screens[7], shown))
      << "after Alt+Enter twice: " << describeDifference(shown, reference.screens[7]);
  EXPECT_TRUE(windowInfo(display(), window).viewable);

  EXPECT_TRUE(pressKeys(display(), window, {"Escape"}));
  int exitStatus = -1;
  ASSERT_TRUE(quillon.waitForExit(10s, exitStatus));
  EXPECT_EQ(exitStatus, 0);
  EXPECT_EQ(quillon.standardError(), "");
}

// One step of the walk below: real keys, and the key code they should give
// first, 0 for none (the marker key then moves on). The wrong codes are what
// the keys gave before; each leads to the wrong page.
struct KeyStep {
  std::string keys;
  int32_t expected = 0;
  std::vector<int32_t> wrongCodes;
  bool checkGeometry = false;
};

constexpr int32_t kMarkerCode = 'z';
// Beyond the walk's own pages.
constexpr int32_t kWalkWrongPage = 999;

// A choice key as a page file holds it: quoted where the reader would cut it.
std::string choiceKey(int32_t code) {
  const std::string key = keyStringFromCode(code);
  return key.find_first_of(", ") == std::string::npos ? key : story_test::quoted(key);
}

std::vector<KeyStep> modifierWalk() {
  std::vector<KeyStep> steps;
  // Right Alt (an Alt key on the US layout) with Shift: a system key, not
  // AltGr, although X's text is the shifted character.
  const std::pair<const char*, char> shifted[] = {
      {"1", '!'},         {"2", '@'},          {"3", '#'},           {"4", '$'},
      {"5", '%'},         {"6", '^'},          {"7", '&'},           {"8", '*'},
      {"9", '('},         {"0", ')'},          {"minus", '_'},       {"equal", '+'},
      {"grave", '~'},     {"backslash", '|'},  {"bracketleft", '{'}, {"bracketright", '}'},
      {"semicolon", ':'}, {"apostrophe", '"'}, {"comma", '<'},       {"period", '>'},
      {"slash", '?'}};
  for (const auto& [key, character] : shifted) {
    // A page file can't hold a double quote in a key.
    std::vector<int32_t> wrong;
    if (character != '"') {
      wrong.push_back(character);
    }
    steps.push_back({std::string("Alt_R+shift+") + key, 0, wrong});
  }
  // Ctrl+Alt is AltGr, and the US layout has no AltGr characters: the keys
  // that X still gives text for give nothing.
  const std::tuple<const char*, char, int32_t> ctrlAlt[] = {
      {"1", '1', 120},          {"9", '9', 128},     {"0", '0', 129},
      {"minus", '-', 130},      {"equal", '=', 131}, {"semicolon", ';', 39},
      {"apostrophe", '\'', 40}, {"comma", ',', 51},  {"period", '.', 52}};
  for (const auto& [key, character, code] : ctrlAlt) {
    steps.push_back({std::string("ctrl+alt+") + key, 0, {extendedKeyCode(code), character}});
  }
  // Num Lock on: the keypad types digits, and Ctrl with a digit types nothing.
  steps.push_back({"Num_Lock KP_Insert", '0', {extendedKeyCode(82)}});
  const std::tuple<const char*, char, int32_t> keypad[] = {
      {"KP_Insert", '0', 146}, {"KP_End", '1', 117},   {"KP_Down", '2', 145},
      {"KP_Next", '3', 118},   {"KP_Left", '4', 115},  {"KP_Begin", '5', 143},
      {"KP_Right", '6', 116},  {"KP_Home", '7', 119},  {"KP_Up", '8', 141},
      {"KP_Prior", '9', 132},  {"KP_Delete", '.', 147}};
  for (const auto& [key, digit, code] : keypad) {
    steps.push_back({std::string("ctrl+") + key, 0, {extendedKeyCode(code), digit}});
  }
  // Without a window manager full screen can't be had: the window stays as
  // it was, whole and 320 x 200.
  steps.push_back({"alt+Return", 0, {}, true});
  return steps;
}

std::vector<std::string> splitKeys(const std::string& keys) {
  std::istringstream words(keys);
  std::vector<std::string> result;
  for (std::string word; words >> word;) {
    result.push_back(word);
  }
  return result;
}

// Real key events (XTEST) in the modifier states where X's own text differs
// from what a Windows keyboard types, each step on a page of its own.
TEST_F(QuillonUnderXvfb, RealModifierKeysGiveTheCodesOfAWindowsKeyboard) {
  const std::vector<KeyStep> steps = modifierWalk();
  StoryFolder folder;
  folder.writePicture("tiny0302.VIS", kSmallPicture, kSmallPictureWidth);
  std::vector<int32_t> codes;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const KeyStep& step = steps[i];
    const int32_t next = step.expected != 0 ? step.expected : kMarkerCode;
    std::vector<ChoiceText> choices = {{choiceKey(next), static_cast<int64_t>(i + 1), 0, "next"}};
    for (int32_t wrong : step.wrongCodes) {
      choices.push_back({choiceKey(wrong), kWalkWrongPage, 0, "wrong"});
    }
    folder.writePage(static_cast<int32_t>(i), keyedPage("Step " + std::to_string(i), choices));
    codes.push_back(next);
  }
  folder.writePage(static_cast<int32_t>(steps.size()), keyedPage("The end", {}));
  folder.writePage(kWalkWrongPage, keyedPage("Wrong key", {}));
  codes.push_back(27);
  const StoryRun reference = playStory(folder, codes);
  ASSERT_EQ(reference.ending.exitStatus, 0) << ::testing::PrintToString(reference.ending);
  ASSERT_EQ(reference.screens.size(), steps.size() + 1);

  ChildProgram quillon(quillonExecutable(), folder.root(), display());
  const std::string window = waitForWindowOf(display(), quillon.pid());
  ASSERT_FALSE(window.empty()) << quillon.standardError();
  RgbImage shown;
  ASSERT_TRUE(waitForScreen(display(), window, reference.screens[0], shown))
      << "start page: " << describeDifference(shown, reference.screens[0]);

  for (std::size_t i = 0; i < steps.size(); ++i) {
    std::vector<std::string> keys = splitKeys(steps[i].keys);
    if (steps[i].expected == 0) {
      keys.push_back(keyStringFromCode(kMarkerCode));
    }
    ASSERT_TRUE(pressRealKeys(display(), window, keys)) << steps[i].keys;
    const RgbImage& expected = reference.screens[i + 1];
    ASSERT_TRUE(waitForScreen(display(), window, expected, shown))
        << steps[i].keys << ": " << describeDifference(shown, expected);
    if (steps[i].checkGeometry) {
      const WindowInfo info = windowInfo(display(), window);
      EXPECT_TRUE(info.viewable) << steps[i].keys;
      EXPECT_EQ(info.width, 320) << steps[i].keys;
      EXPECT_EQ(info.height, 200) << steps[i].keys;
    }
  }

  EXPECT_TRUE(pressRealKeys(display(), window, {"Escape"}));
  int exitStatus = -1;
  ASSERT_TRUE(quillon.waitForExit(10s, exitStatus));
  EXPECT_EQ(exitStatus, 0);
  EXPECT_EQ(quillon.standardError(), "");
}

// The Escape that ends a player closes its window between the key's press
// and its release. The release must reach the X server all the same: a key
// left held down there makes the next press of it no event at all, and the
// next player on the same server would never see its Escape. Both ways the
// tests send keys are checked.
TEST_F(QuillonUnderXvfb, EscapeEndsOnePlayerAfterAnotherOnOneServer) {
  StoryFolder folder;
  folder.writePicture("tiny0302.VIS", kSmallPicture, kSmallPictureWidth);
  folder.writePage(0, keyedPage("Escape ends", {}));
  const StoryRun reference = playStory(folder, std::vector<int32_t>{27});
  ASSERT_EQ(reference.ending.exitStatus, 0) << ::testing::PrintToString(reference.ending);
  ASSERT_EQ(reference.screens.size(), 1u);

  struct KeySender {
    const char* what;
    std::function<bool(const std::string& display, const std::string& window)> pressEscape;
  };
  const KeySender senders[] = {
      {"xdotool", [](const std::string& display,
                     const std::string& window) { return pressKeys(display, window, {"Escape"}); }},
      {"XTEST chords",
       [](const std::string& display, const std::string& window) {
         return pressRealKeys(display, window, {"Escape"});
       }},
  };
  for (const KeySender& sender : senders) {
    for (int player = 1; player <= 2; ++player) {
      std::ostringstream what;
      what << sender.what << ", player " << player;
      ChildProgram quillon(quillonExecutable(), folder.root(), display());
      const std::string window = waitForWindowOf(display(), quillon.pid());
      ASSERT_FALSE(window.empty()) << what.str() << ": " << quillon.standardError();
      RgbImage shown;
      ASSERT_TRUE(waitForScreen(display(), window, reference.screens[0], shown))
          << what.str() << ": " << describeDifference(shown, reference.screens[0]);
      EXPECT_TRUE(sender.pressEscape(display(), window)) << what.str();
      EXPECT_EQ(keysHeldDown(display()), std::optional<std::vector<int>>(std::vector<int>{}))
          << what.str() << ": keycodes held down";
      int exitStatus = -1;
      ASSERT_TRUE(quillon.waitForExit(10s, exitStatus)) << what.str();
      EXPECT_EQ(exitStatus, 0) << what.str();
      EXPECT_EQ(quillon.standardError(), "") << what.str();
    }
  }
}

TEST(QuillonWithoutDisplay, EndsWithErrorOneAtLocationTwenty) {
  const std::filesystem::path program = quillonExecutable();
  ASSERT_TRUE(std::filesystem::exists(program)) << "build the quillon target first: " << program;
  StoryFolder folder;
  ChildProgram quillon(program, folder.root(), "");
  int exitStatus = -1;
  ASSERT_TRUE(quillon.waitForExit(30s, exitStatus));
  EXPECT_EQ(exitStatus, 1);
  EXPECT_EQ(quillon.standardError(), std::string("\nAborting due to runtime error 1 (illegal "
                                                 "function call) at line 20 of ") +
                                         kModuleName + "::()\n\n");
}

}  // namespace
}  // namespace quillon
