// What a browser's key-downs queue: KeyboardEvent.code and .key as a browser
// delivers them, through the key translation, without a browser.
#include "display/web/web_keyboard.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "display/key_queue.h"

namespace quillon {
namespace {

enum Modifier : unsigned {
  kNone = 0,
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
  kAltGraph = 8,
  kNumLock = 16
};

struct BrowserCase {
  const char* name;
  const char* code;
  char32_t character;  // the one character of KeyboardEvent.key, or 0 for a named key
  unsigned modifiers;
  std::vector<int32_t> codes;
  bool repeat = false;
  bool fullScreen = false;
};

constexpr int32_t x(int32_t code) { return extendedKeyCode(code); }

void PrintTo(const BrowserCase& c, std::ostream* out) { *out << c.name; }
std::string caseName(const ::testing::TestParamInfo<BrowserCase>& info) { return info.param.name; }

BrowserKeyOutcome outcomeOf(const BrowserCase& c) {
  BrowserKeyDown press;
  press.code = c.code;
  press.character = c.character;
  press.shift = (c.modifiers & kShift) != 0;
  press.ctrl = (c.modifiers & kCtrl) != 0;
  press.alt = (c.modifiers & kAlt) != 0;
  press.altGraph = (c.modifiers & kAltGraph) != 0;
  press.numLock = (c.modifiers & kNumLock) != 0;
  press.repeat = c.repeat;
  return browserKeyOutcome(press);
}

class BrowserKeyDownTest : public ::testing::TestWithParam<BrowserCase> {};

TEST_P(BrowserKeyDownTest, QueuesTheCodesOfTheDesktopWindow) {
  const BrowserCase& c = GetParam();
  const BrowserKeyOutcome outcome = outcomeOf(c);
  EXPECT_EQ(outcome.codes, c.codes);
  EXPECT_EQ(outcome.toggleFullScreen, c.fullScreen);
}

// The rows of the window's key table that a browser's key-down can carry:
// characters from .key, the named control keys as a PC keyboard types them,
// and extended codes from .code before the character.
INSTANTIATE_TEST_SUITE_P(
    Characters, BrowserKeyDownTest,
    ::testing::Values(
        BrowserCase{"Letter", "KeyA", U'a', kNone, {97}},
        BrowserCase{"ShiftedLetter", "KeyA", U'A', kShift, {65}},
        BrowserCase{"Space", "Space", U' ', kNone, {32}},
        BrowserCase{"Escape", "Escape", 0, kNone, {27}}, BrowserCase{"Tab", "Tab", 0, kNone, {9}},
        BrowserCase{"Backspace", "Backspace", 0, kNone, {8}},
        BrowserCase{"Enter", "Enter", 0, kNone, {13}},
        BrowserCase{"KeypadEnter", "NumpadEnter", 0, kNone, {13}},
        BrowserCase{"KeypadDigitWithNumLock", "Numpad8", U'8', kNumLock, {56}},
        BrowserCase{"AccentedLetterTypesItsCodePageByte", "KeyE", U'\u00E9', kNone, {130}},
        BrowserCase{"CharacterWithoutCodePageByteIsAQuestionMark", "KeyE", U'\u20AC', kNone, {63}},
        BrowserCase{"KeyOfAnotherLayoutWithoutCode", "", U'\u00E9', kNone, {130}},
        BrowserCase{"RepeatQueuesAgain", "KeyA", U'a', kNone, {97}, true},
        BrowserCase{"ShiftAloneNothing", "ShiftLeft", 0, kShift, {}},
        BrowserCase{"DeadKeyNothing", "BracketLeft", 0, kNone, {}}),
    caseName);

// A browser gives Ctrl combinations as the plain letter; a PC keyboard types
// the control character.
INSTANTIATE_TEST_SUITE_P(
    Control, BrowserKeyDownTest,
    ::testing::Values(BrowserCase{"CtrlC", "KeyC", U'c', kCtrl, {3}},
                      BrowserCase{"CtrlShiftZ", "KeyZ", U'Z', kCtrl | kShift, {26}},
                      BrowserCase{"CtrlLetterOfAnotherLayout", "KeyQ", U'a', kCtrl, {1}},
                      BrowserCase{"CtrlEnter", "Enter", 0, kCtrl, {10}},
                      BrowserCase{"CtrlKeypadEnter", "NumpadEnter", 0, kCtrl, {10}},
                      BrowserCase{"CtrlBackspace", "Backspace", 0, kCtrl, {127}},
                      BrowserCase{"CtrlLeftBracket", "BracketLeft", U'[', kCtrl, {27}},
                      BrowserCase{"CtrlBackslash", "Backslash", U'\\', kCtrl, {28}},
                      BrowserCase{"CtrlDigitTypesNothing", "Digit1", U'1', kCtrl, {}},
                      BrowserCase{"CtrlTabGivesNothing", "Tab", 0, kCtrl, {}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Extended, BrowserKeyDownTest,
    ::testing::Values(BrowserCase{"Up", "ArrowUp", 0, kNone, {x(72)}},
                      BrowserCase{"Delete", "Delete", 0, kNone, {x(83)}},
                      BrowserCase{"CtrlRight", "ArrowRight", 0, kCtrl, {x(116)}},
                      BrowserCase{"F1", "F1", 0, kNone, {x(59)}},
                      BrowserCase{"ShiftF1", "F1", 0, kShift, {x(84)}},
                      BrowserCase{"F12", "F12", 0, kNone, {x(134)}},
                      BrowserCase{"KeypadEightWithoutNumLock", "Numpad8", 0, kNone, {x(72)}},
                      BrowserCase{"CtrlKeypadZeroWithoutNumLock", "Numpad0", 0, kCtrl, {x(146)}},
                      BrowserCase{"ShiftTab", "Tab", 0, kShift, {x(15), 9}},
                      BrowserCase{
                          "CtrlAltF4IsTheCloseKey", "F4", 0, kCtrl | kAlt, {kCloseKeyCode}}),
    caseName);

// System keys deliver nothing; Alt+Enter switches to full screen.
INSTANTIATE_TEST_SUITE_P(
    System, BrowserKeyDownTest,
    ::testing::Values(
        BrowserCase{"AltA", "KeyA", U'a', kAlt, {}}, BrowserCase{"AltUp", "ArrowUp", 0, kAlt, {}},
        BrowserCase{"AltAlone", "AltLeft", 0, kAlt, {}}, BrowserCase{"F10", "F10", 0, kNone, {}},
        BrowserCase{"ShiftF10", "F10", 0, kShift, {}}, BrowserCase{"AltF4", "F4", 0, kAlt, {}},
        BrowserCase{"AltEnterTogglesFullScreen", "Enter", 0, kAlt, {}, false, true},
        BrowserCase{"AltKeypadEnterTogglesFullScreen", "NumpadEnter", 0, kAlt, {}, false, true},
        BrowserCase{"RepeatedAltEnterDoesNothing", "Enter", 0, kAlt, {}, true}),
    caseName);

// AltGr types the key's third character; browsers report it as AltGraph, on
// Windows together with Ctrl and Alt.
INSTANTIATE_TEST_SUITE_P(
    AltGr, BrowserKeyDownTest,
    ::testing::Values(BrowserCase{"AltGrQ", "KeyQ", U'@', kAltGraph, {64}},
                      BrowserCase{"AltGrQOnWindows", "KeyQ", U'@', kAltGraph | kCtrl | kAlt, {64}},
                      BrowserCase{"AltGrOnAKeyWithoutAltGrCharacter", "KeyA", U'a', kAltGraph, {}},
                      BrowserCase{"CtrlAltOne", "Digit1", U'1', kCtrl | kAlt, {}}),
    caseName);

// The browser's own use of a key is prevented exactly where the key reaches
// the story, and for the keys that would leave the page or open its menus.
TEST(BrowserKeyDown, PreventsTheBrowsersActionForKeysTheStoryTakesAndForSystemKeys) {
  struct PreventCase {
    const char* code;
    char32_t character;
    unsigned modifiers;
    bool prevented;
  };
  const PreventCase cases[] = {
      {"Tab", 0, kNone, true},         {"Backspace", 0, kNone, true},
      {"F5", 0, kNone, true},          {"Space", U' ', kNone, true},
      {"ArrowLeft", 0, kAlt, true},    {"F10", 0, kNone, true},
      {"ShiftLeft", 0, kShift, false}, {"CapsLock", 0, kNone, false},
      {"Digit1", U'1', kCtrl, false},
  };
  for (const PreventCase& c : cases) {
    const BrowserCase press{c.code, c.code, c.character, c.modifiers, {}};
    EXPECT_EQ(outcomeOf(press).preventDefault, c.prevented) << c.code;
  }
}

TEST(BrowserScanCodes, NameTheSetOneCodeAndTheExtendedPrefix) {
  EXPECT_EQ(scanCodeFromBrowserCode("KeyA"), (BrowserScanCode{0x1E, false}));
  EXPECT_EQ(scanCodeFromBrowserCode("Numpad8"), (BrowserScanCode{0x48, false}));
  EXPECT_EQ(scanCodeFromBrowserCode("ArrowUp"), (BrowserScanCode{0x48, true}));
  EXPECT_EQ(scanCodeFromBrowserCode("NumpadEnter"), (BrowserScanCode{0x1C, true}));
  EXPECT_EQ(scanCodeFromBrowserCode("F12"), (BrowserScanCode{0x58, false}));
  EXPECT_EQ(scanCodeFromBrowserCode("Unidentified"), BrowserScanCode{});
}

}  // namespace
}  // namespace quillon
