// What SDL key presses and text events queue, without a display.
#include "display/sdl/sdl_keyboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "display/key_queue.h"
#include "display/sdl/sdl_scan_codes.h"
#include "display/sdl/sdl_x11_keyboard.h"

namespace quillon {
namespace {

// One row of the table: the fields in order become a KeyPress at the top of the test, and the
// trailing defaults let most rows leave out the window request, the repeat flag and the layout.
struct PressCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  uint16_t modifiers;
  // Text SDL delivered with the press; an empty string stands for a key that gave no text event.
  const char* text;
  // Codes expected in the key queue, in queue order; an empty vector means the press queues
  // nothing.
  std::vector<int32_t> codes;
  // Window action expected from the press, alongside or instead of queued codes.
  WindowRequest request = WindowRequest::None;
  bool repeat = false;
  // Left as nullopt, the press carries no X layout characters, so keyPressOutcome must decide from
  // the keycode and the text alone.
  std::optional<KeyLayoutCharacters> layout = std::nullopt;
};

// SDL modifier masks; the left-hand keys stand for a plain modifier, and rows that test the right
// Alt key name KMOD_RALT explicitly.
constexpr uint16_t kNone = KMOD_NONE;
constexpr uint16_t kShift = KMOD_LSHIFT;
constexpr uint16_t kCtrl = KMOD_LCTRL;
constexpr uint16_t kAlt = KMOD_LALT;
// Lets the tables write an extended key by its scan-code number: x(72) is Up, the same 72 that
// pcScanCodeFromSdl gives SDL_SCANCODE_UP with the extended flag.
constexpr int32_t x(int32_t code) { return extendedKeyCode(code); }

// gtest calls this to print a parameter in failure messages, so a failure shows the row's name
// instead of a byte dump of the struct.
void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }
// Used as the suffix of each instantiated test name; gtest requires these to be unique within a
// suite and made of letters, digits and underscores, which the PascalCase names below satisfy.
std::string caseName(const ::testing::TestParamInfo<PressCase>& info) { return info.param.name; }

// Stateless fixture; each INSTANTIATE_TEST_SUITE_P below feeds its rows through the single test.
class KeyPressOutcomeTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(KeyPressOutcomeTest, QueuesTheCodesOfAWindowsKeyboard) {
  const PressCase& c = GetParam();
  // Aggregate order matters here: repeat comes before text, unlike the order of the PressCase
  // fields.
  const KeyPress press{c.scancode, c.keycode, c.modifiers, c.repeat, c.text, c.layout};
  // keyPressOutcome is a pure function of the press, so no window or SDL event loop is needed to
  // check what would be queued.
  const KeyPressOutcome outcome = keyPressOutcome(press);
  EXPECT_EQ(outcome.codes, c.codes);
  // Checked separately from the codes because system keys such as Alt+Enter queue nothing but
  // still ask the window for something.
  EXPECT_EQ(outcome.request, c.request);
}

// Characters come from SDL's text (printable keys) or, for keys SDL gives no
// text for, from the control characters a Windows keyboard types; key-downs
// add only extended codes, and before the character.
INSTANTIATE_TEST_SUITE_P(
    Characters, KeyPressOutcomeTest,
    ::testing::Values(
        PressCase{"LetterTypesItsByte", SDL_SCANCODE_A, SDLK_a, kNone, "a", {97}},
        PressCase{"ShiftedLetter", SDL_SCANCODE_A, SDLK_a, kShift, "A", {65}},
        PressCase{"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, kNone, " ", {32}},
        PressCase{"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, kNone, "", {27}},
        PressCase{"Tab", SDL_SCANCODE_TAB, SDLK_TAB, kNone, "", {9}},
        PressCase{"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, kNone, "", {8}},
        PressCase{"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kNone, "", {13}},
        PressCase{"KeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kNone, "", {13}},
        PressCase{
            "KeypadSlashTypesSlash", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, kNone, "/", {47}},
        PressCase{"KeypadDigitWithNumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, "8", {56}},
        PressCase{
            "AccentedLetterInCodePage437", SDL_SCANCODE_UNKNOWN, 0xE9, kNone, "\xC3\xA9", {130}},
        PressCase{
            "CharacterOutsideCodePage437", SDL_SCANCODE_E, SDLK_e, kNone, "\xE2\x82\xAC", {63}},
        PressCase{
            "ComposedTextQueuesEveryCharacter", SDL_SCANCODE_E, SDLK_e, kNone, "^e", {94, 101}},
        PressCase{"RepeatQueuesAgain",
                  SDL_SCANCODE_A,
                  SDLK_a,
                  kNone,
                  "a",
                  {97},
                  WindowRequest::None,
                  true},
        PressCase{"ShiftAloneNothing", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, kShift, "", {}}),
    caseName);

// Ctrl with a letter gives the letter's alphabet position (C gives 3, Z gives 26, Shift changing
// nothing) whatever text the platform sent; Ctrl+Enter gives 10 where Enter alone gives 13,
// Ctrl+Backspace 127, and the three bracket keys 27 to 29, while Ctrl with a digit or Tab queues
// nothing.
INSTANTIATE_TEST_SUITE_P(
    ControlCharacters, KeyPressOutcomeTest,
    ::testing::Values(
        PressCase{"CtrlC", SDL_SCANCODE_C, SDLK_c, kCtrl, "", {3}},
        // X11 may deliver the plain letter as text for a Ctrl press.
        PressCase{"CtrlCIgnoresPlatformText", SDL_SCANCODE_C, SDLK_c, kCtrl, "c", {3}},
        PressCase{"CtrlShiftZ", SDL_SCANCODE_Z, SDLK_z, kCtrl | kShift, "", {26}},
        PressCase{"CtrlEnter", SDL_SCANCODE_RETURN, SDLK_RETURN, kCtrl, "", {10}},
        PressCase{"CtrlKeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kCtrl, "", {10}},
        PressCase{"CtrlBackspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, kCtrl, "", {127}},
        PressCase{"CtrlLeftBracket", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, kCtrl, "", {27}},
        PressCase{"CtrlBackslash", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, kCtrl, "", {28}},
        PressCase{
            "CtrlRightBracket", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, kCtrl, "", {29}},
        PressCase{"CtrlDigitTypesNothing", SDL_SCANCODE_1, SDLK_1, kCtrl, "1", {}},
        PressCase{"CtrlTabGivesNothing", SDL_SCANCODE_TAB, SDLK_TAB, kCtrl, "", {}}),
    caseName);

// Modifiers select a different extended code for the same key: F1 is x(59) but Shift+F1 x(84), and
// Right with Ctrl is x(116); keypad 8 without Num Lock is Up, x(72); Shift+Tab is the one row that
// queues two codes, and Ctrl+Alt+F4 queues kCloseKeyCode rather than an F4 code.
INSTANTIATE_TEST_SUITE_P(
    ExtendedKeys, KeyPressOutcomeTest,
    ::testing::Values(
        PressCase{"Up", SDL_SCANCODE_UP, SDLK_UP, kNone, "", {x(72)}},
        PressCase{"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, kNone, "", {x(83)}},
        PressCase{"CtrlRight", SDL_SCANCODE_RIGHT, SDLK_RIGHT, kCtrl, "", {x(116)}},
        PressCase{"F1", SDL_SCANCODE_F1, SDLK_F1, kNone, "", {x(59)}},
        PressCase{"ShiftF1", SDL_SCANCODE_F1, SDLK_F1, kShift, "", {x(84)}},
        PressCase{"F12", SDL_SCANCODE_F12, SDLK_F12, kNone, "", {x(134)}},
        PressCase{"KeypadEightWithoutNumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, kNone, "", {x(72)}},
        // The extended code first, then the Tab character.
        PressCase{"ShiftTab", SDL_SCANCODE_TAB, SDLK_TAB, kShift, "", {x(15), 9}},
        PressCase{
            "CtrlAltF4IsTheCloseKey", SDL_SCANCODE_F4, SDLK_F4, kCtrl | kAlt, "", {kCloseKeyCode}}),
    caseName);

// Alt combinations and F10, with or without Shift, queue nothing even when X sent text; Alt+F4 and
// Alt+Enter (either Enter, either Alt) yield a window request instead, and a repeated Alt+Enter
// yields no request at all.
INSTANTIATE_TEST_SUITE_P(
    SystemKeys, KeyPressOutcomeTest,
    ::testing::Values(
        // X11 delivers text for Alt+letter; it must not reach the queue.
        PressCase{"AltA", SDL_SCANCODE_A, SDLK_a, kAlt, "a", {}},
        PressCase{"RightAltTypingTheKeysLetter", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, "q", {}},
        PressCase{"AltUp", SDL_SCANCODE_UP, SDLK_UP, kAlt, "", {}},
        PressCase{"AltAlone", SDL_SCANCODE_LALT, SDLK_LALT, kAlt, "", {}},
        PressCase{"F10", SDL_SCANCODE_F10, SDLK_F10, kNone, "", {}},
        PressCase{"ShiftF10", SDL_SCANCODE_F10, SDLK_F10, kShift, "", {}},
        PressCase{"AltF4", SDL_SCANCODE_F4, SDLK_F4, kAlt, "", {}, WindowRequest::AltF4},
        PressCase{"AltEnterTogglesFullScreen",
                  SDL_SCANCODE_RETURN,
                  SDLK_RETURN,
                  kAlt,
                  "",
                  {},
                  WindowRequest::ToggleFullScreen},
        PressCase{"AltKeypadEnterTogglesFullScreen",
                  SDL_SCANCODE_KP_ENTER,
                  SDLK_KP_ENTER,
                  KMOD_RALT,
                  "",
                  {},
                  WindowRequest::ToggleFullScreen},
        // Holding Alt+Enter must not flip the presentation at every repeat.
        PressCase{"RepeatedAltEnterDoesNothing",
                  SDL_SCANCODE_RETURN,
                  SDLK_RETURN,
                  kAlt,
                  "",
                  {},
                  WindowRequest::None,
                  true}),
    caseName);

// With right Alt or the mode-switch modifier held, text differing from the key's own letter is
// typed: "@" queues 64; with no text the press is dropped.
INSTANTIATE_TEST_SUITE_P(
    AltGr, KeyPressOutcomeTest,
    ::testing::Values(
        // A layout's third level arrives as right Alt with other text.
        PressCase{"RightAltTypingAnotherCharacter", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, "@", {64}},
        PressCase{"ModeSwitch", SDL_SCANCODE_Q, SDLK_q, KMOD_MODE, "@", {64}},
        PressCase{"AltGrWithoutText", SDL_SCANCODE_A, SDLK_a, KMOD_MODE, "", {}}),
    caseName);

// A press with what the X keyboard layout gives its key: base character,
// AltGr character (0 where the key has none) and whether AltGr is held.
PressCase withLayout(PressCase c, KeyLayoutCharacters layout) {
  // The case is taken by value so the brace-initialised rows below stay short; only its layout is
  // replaced.
  c.layout = layout;
  return c;
}

// Modifier combinations shared by the layout and no-layout suites, so the same presses can be
// compared with and without layout data.
constexpr uint16_t kRightAltShift = KMOD_RALT | KMOD_LSHIFT;
constexpr uint16_t kCtrlAlt = KMOD_LCTRL | KMOD_LALT;
constexpr uint16_t kCtrlWithNumLock = KMOD_LCTRL | KMOD_NUM;

// On a US layout right Alt is Alt, so with Shift it is a system key however
// the text differs from the key's own character; Ctrl+Alt acts as AltGr, and
// keys without an AltGr character type nothing with it; Ctrl with a keypad
// digit types nothing while Num Lock makes the digit the key's base.
INSTANTIATE_TEST_SUITE_P(
    LayoutCharacters, KeyPressOutcomeTest,
    ::testing::Values(
        withLayout({"RightAltShiftOne", SDL_SCANCODE_1, SDLK_1, kRightAltShift, "!", {}},
                   {U'1', 0, false}),
        withLayout({"RightAltShiftSlash", SDL_SCANCODE_SLASH, SDLK_SLASH, kRightAltShift, "?", {}},
                   {U'/', 0, false}),
        withLayout({"CtrlAltOne", SDL_SCANCODE_1, SDLK_1, kCtrlAlt, "1", {}}, {U'1', 0, false}),
        withLayout({"CtrlAltComma", SDL_SCANCODE_COMMA, SDLK_COMMA, kCtrlAlt, ",", {}},
                   {U',', 0, false}),
        withLayout({"CtrlAltShiftOne", SDL_SCANCODE_1, SDLK_1, kCtrlAlt | KMOD_LSHIFT, "!", {}},
                   {U'1', 0, false}),
        withLayout({"CtrlAltQTypesTheAltGrCharacter", SDL_SCANCODE_Q, SDLK_q, kCtrlAlt, "q", {64}},
                   {U'q', U'@', false}),
        withLayout({"AltGrQ", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, "@", {64}}, {U'q', U'@', true}),
        // AltGr held on a key without an AltGr character: X types the plain one.
        withLayout({"AltGrOnAKeyWithoutAltGrCharacter", SDL_SCANCODE_A, SDLK_a, KMOD_RALT, "a", {}},
                   {U'a', 0, true}),
        // The key's own letter in the other case keeps the Alt column's code.
        withLayout({"AltGrCharacterIsTheBaseInOtherCase",
                    SDL_SCANCODE_A,
                    SDLK_a,
                    KMOD_RALT,
                    "A",
                    {x(30), 65}},
                   {U'a', U'A', true}),
        withLayout(
            {"AltGrAltFourIsTheCloseKey", SDL_SCANCODE_F4, SDLK_F4, KMOD_RALT, "", {kCloseKeyCode}},
            {0, 0, true}),
        withLayout(
            {"CtrlKeypadZeroWithNumLock", SDL_SCANCODE_KP_0, SDLK_KP_0, kCtrlWithNumLock, "0", {}},
            {U'0', 0, false}),
        withLayout({"CtrlKeypadPointWithNumLock",
                    SDL_SCANCODE_KP_PERIOD,
                    SDLK_KP_PERIOD,
                    kCtrlWithNumLock,
                    ".",
                    {}},
                   {U'.', 0, false}),
        withLayout(
            {"CtrlKeypadZeroWithoutNumLock", SDL_SCANCODE_KP_0, SDLK_KP_0, kCtrl, "", {x(146)}},
            {0, 0, false}),
        withLayout({"KeypadZeroWithNumLock", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, "0", {48}},
                   {U'0', 0, false})),
    caseName);

// Without the layout the keycode and the text stand in; a right Alt press
// with Shift can't be told from AltGr then, and counts as Alt.
INSTANTIATE_TEST_SUITE_P(
    WithoutLayout, KeyPressOutcomeTest,
    ::testing::Values(
        PressCase{"RightAltShiftOne", SDL_SCANCODE_1, SDLK_1, kRightAltShift, "!", {}},
        PressCase{"CtrlAltOne", SDL_SCANCODE_1, SDLK_1, kCtrlAlt, "1", {}},
        PressCase{"CtrlAltShiftOne", SDL_SCANCODE_1, SDLK_1, kCtrlAlt | KMOD_LSHIFT, "!", {}},
        PressCase{
            "CtrlKeypadZeroWithNumLock", SDL_SCANCODE_KP_0, SDLK_KP_0, kCtrlWithNumLock, "0", {}},
        PressCase{
            "CtrlKeypadNineWithNumLock", SDL_SCANCODE_KP_9, SDLK_KP_9, kCtrlWithNumLock, "9", {}},
        PressCase{
            "CtrlKeypadZeroWithoutNumLock", SDL_SCANCODE_KP_0, SDLK_KP_0, kCtrl, "", {x(146)}},
        PressCase{
            "CtrlKeypadHomeWithoutNumLock", SDL_SCANCODE_KP_7, SDLK_KP_7, kCtrl, "", {x(119)}}),
    caseName);

// x11LookupStates splits an X event state into a state for the key's base character, a state for
// its AltGr character, and whether AltGr is held; the Num Lock and level-three masks come in as
// arguments because which modifier bit holds them depends on the server.
TEST(X11LookupStates, AskTheLayoutWithoutCtrlAndAlt) {
  // These follow the X core state bits: Shift, Lock, Control and Mod1 at bits 0 to 3, Num Lock
  // placed on bit 4 and level three on bit 7 for this test, and bit 13 marking the second layout
  // group.
  constexpr unsigned int kShiftBit = 1u << 0;
  constexpr unsigned int kLockBit = 1u << 1;
  constexpr unsigned int kControlBit = 1u << 2;
  constexpr unsigned int kMod1Bit = 1u << 3;  // Alt
  constexpr unsigned int kNumLockBit = 1u << 4;
  constexpr unsigned int kLevelThreeBit = 1u << 7;
  constexpr unsigned int kSecondGroup = 1u << 13;
  struct Case {
    const char* name;
    unsigned int eventState;
    unsigned int levelThreeMask;
    X11LookupStates expected;
  };
  // Read from the rows: the base state keeps only Num Lock and group bits; the AltGr state adds
  // Shift, Lock and the level-three mask, even when the event lacked it; Control and Mod1 never
  // survive; the flag is true only when the event holds a non-zero level-three mask, so with a
  // mask of 0 bit 7 is simply dropped.
  const Case cases[] = {
      {"NoModifier", 0, kLevelThreeBit, {0, kLevelThreeBit, false}},
      {"ShiftCtrlAltKeepOnlyShift",
       kShiftBit | kControlBit | kMod1Bit,
       kLevelThreeBit,
       {0, kShiftBit | kLevelThreeBit, false}},
      {"NumLockCountsForTheBase",
       kNumLockBit | kControlBit,
       kLevelThreeBit,
       {kNumLockBit, kNumLockBit | kLevelThreeBit, false}},
      {"GroupCapsLockAndAltGrHeld",
       kSecondGroup | kLockBit | kLevelThreeBit,
       kLevelThreeBit,
       {kSecondGroup, kSecondGroup | kLockBit | kLevelThreeBit, true}},
      // A layout without a third level: that modifier bit is something else.
      {"NoThirdLevel", kLevelThreeBit | kShiftBit, 0, {0, kShiftBit, false}},
  };
  // The name goes into each failure message because a plain loop gives gtest no per-case label.
  for (const Case& c : cases) {
    EXPECT_EQ(x11LookupStates(c.eventState, kNumLockBit, c.levelThreeMask), c.expected) << c.name;
  }
}

// textEventCodes decodes UTF-8 and maps each character through code page 437, queuing 63 for
// anything outside it, including the lone malformed byte 0xFF; plain Alt drops the text, while
// right Alt or Ctrl+Alt keep it.
TEST(TextEventCodes, ConvertsTextThroughCodePage437) {
  struct Case {
    const char* text;
    uint16_t modifiers;
    std::vector<int32_t> codes;
  };
  // Shift does not change the mapping: the two-character row yields two codes in text order.
  const Case cases[] = {
      {"n", kNone, {110}},
      {"\xC3\xA9", kNone, {130}},
      {"\xC3\xA9x", kShift, {130, 120}},
      {"\xE2\x82\xAC", kNone, {63}},
      {"\xFF", kNone, {63}},
      {"a", kAlt, {}},  // a system key's text
      {"@", KMOD_RALT, {64}},
      {"a", kAlt | kCtrl, {97}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textEventCodes(c.text, c.modifiers), c.codes) << c.text;
  }
}

// Every malformed byte becomes its own replacement character: an overlong pair gives two, a
// truncated sequence two, an encoded surrogate three, a sequence above the Unicode maximum four,
// and a stray continuation byte one, after which decoding resumes with the next byte.
TEST(DecodeUtf8, ReplacesEveryMalformedByte) {
  struct Case {
    std::string text;
    std::u32string expected;
  };
  // The last text is two adjacent literals because "\x80a" would take the a into the hex escape.
  const Case cases[] = {
      {"ab", U"ab"},
      {"\xC3\xA9", U"\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong
      {"\xE2\x82", U"\uFFFD\uFFFD"},                      // cut short
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\x80"
       "a",
       U"\uFFFDa"},
  };
  for (const Case& c : cases) {
    // decodeUtf8 returns a vector, copied into a u32string so it compares directly with the
    // expected literal.
    const std::vector<char32_t> decoded = decodeUtf8(c.text);
    EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), c.expected);
  }
}

// pcScanCodeFromSdl gives the set-one code plus an extended flag, so key pairs sharing a code
// differ only in the flag: Enter and keypad Enter share 28, Up and keypad 8 share 72, Delete and
// the keypad point 83, slash and keypad divide 53, the two Alts 56; F11 and F12 are 87 and 88, not
// the numbers after F10's 68.
TEST(PcScanCodeFromSdl, GivesSetOneCodesWithTheExtendedFlag) {
  struct Case {
    SDL_Scancode sdl;
    PcScanCode expected;
  };
  // SDL_SCANCODE_UNKNOWN and the out-of-range SDL_NUM_SCANCODES both give {0, false}, so no index
  // past SDL's table yields a code.
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, {1, false}},
      {SDL_SCANCODE_A, {30, false}},
      {SDL_SCANCODE_RETURN, {28, false}},
      {SDL_SCANCODE_KP_ENTER, {28, true}},
      {SDL_SCANCODE_UP, {72, true}},
      {SDL_SCANCODE_KP_8, {72, false}},
      {SDL_SCANCODE_DELETE, {83, true}},
      {SDL_SCANCODE_KP_PERIOD, {83, false}},
      {SDL_SCANCODE_F10, {68, false}},
      {SDL_SCANCODE_F11, {87, false}},
      {SDL_SCANCODE_F12, {88, false}},
      {SDL_SCANCODE_KP_DIVIDE, {53, true}},
      {SDL_SCANCODE_SLASH, {53, false}},
      {SDL_SCANCODE_RALT, {56, true}},
      {SDL_SCANCODE_LALT, {56, false}},
      {SDL_SCANCODE_UNKNOWN, {0, false}},
      {static_cast<SDL_Scancode>(SDL_NUM_SCANCODES), {0, false}},
  };
  for (const Case& c : cases) {
    // The scancode's SDL name labels a failing row.
    EXPECT_EQ(pcScanCodeFromSdl(c.sdl), c.expected) << SDL_GetScancodeName(c.sdl);
  }
}

// baseCharacter gives the character a keycode stands for, or 0 where it has none; SDL keycodes of
// character keys are their code points, which is why 0x444 returns U+0444.
TEST(BaseCharacter, IsTheKeycodesCharacterOrNothing) {
  EXPECT_EQ(baseCharacter(SDLK_a), U'a');
  EXPECT_EQ(baseCharacter(SDLK_RETURN), U'\r');
  EXPECT_EQ(baseCharacter(SDLK_TAB), U'\t');
  EXPECT_EQ(baseCharacter(0x444), U'\u0444');  // a Cyrillic layout's letter
  // Delete, arrows and keypad keys without Num Lock have no base character and give 0.
  EXPECT_EQ(baseCharacter(SDLK_DELETE), 0u);
  EXPECT_EQ(baseCharacter(SDLK_UP), 0u);
  EXPECT_EQ(baseCharacter(SDLK_KP_8), 0u);
  EXPECT_EQ(baseCharacter(SDLK_UNKNOWN), 0u);
  // Num Lock makes the keypad's digits and point the keys' characters.
  EXPECT_EQ(baseCharacter(SDLK_KP_0, true), U'0');
  // With Num Lock each keypad digit gives its own digit, 0 through 9 alike.
  EXPECT_EQ(baseCharacter(SDLK_KP_1, true), U'1');
  EXPECT_EQ(baseCharacter(SDLK_KP_9, true), U'9');
  EXPECT_EQ(baseCharacter(SDLK_KP_PERIOD, true), U'.');
  // The keypad point needs Num Lock, and keypad Enter gives 0 even with it.
  EXPECT_EQ(baseCharacter(SDLK_KP_PERIOD, false), 0u);
  EXPECT_EQ(baseCharacter(SDLK_KP_ENTER, true), 0u);
  // Keys outside the keypad ignore the Num Lock argument.
  EXPECT_EQ(baseCharacter(SDLK_a, true), U'a');
}

}  // namespace
}  // namespace quillon
