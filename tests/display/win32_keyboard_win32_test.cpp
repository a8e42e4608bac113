// The Win32 window's keyboard messages: a key-down's lParam carries the set 1
// scan code, the extended bit and the repeat count that translateKeyDown
// and the key queue need, system keys give nothing (Alt+Enter switches to
// full screen), and characters become code page 437 bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/key_queue.h"
#include "display/win32/win32_keyboard.h"

namespace quillon {
namespace {

// A WM_KEYDOWN lParam: repeat count, scan code, extended bit.
uint32_t keyParam(uint32_t scanCode, bool extended, uint32_t repeat = 1) {
  return repeat | (scanCode << 16) | (extended ? 1u << 24 : 0u);
}

constexpr uint32_t kVirtualKeyReturn = 0x0D;
constexpr uint32_t kVirtualKeyF10 = 0x79;
constexpr uint32_t kOtherVirtualKey = 0x41;

TEST(Win32Keyboard, KeyDownsGiveExtendedCodesOnlyAndSystemKeysNothing) {
  const KeyModifiers none{};
  const KeyModifiers alt{.alt = true};
  const KeyModifiers ctrlAlt{.ctrl = true, .alt = true};
  struct Case {
    const char* what;
    bool system;
    uint32_t virtualKey;
    uint32_t lParam;
    KeyModifiers modifiers;
    uint32_t produced;
    uint32_t base;
    std::vector<int32_t> codes;
    KeyDownRequest request;
  };
  const Case cases[] = {
      {"Up, from the extended cluster",
       false,
       kOtherVirtualKey,
       keyParam(0x48, true),
       none,
       0,
       0,
       {extendedKeyCode(72)},
       KeyDownRequest::None},
      {"Up held: each repeat counts",
       false,
       kOtherVirtualKey,
       keyParam(0x48, true, 3),
       none,
       0,
       0,
       {extendedKeyCode(72), extendedKeyCode(72), extendedKeyCode(72)},
       KeyDownRequest::None},
      {"keypad 8 without the prefix",
       false,
       kOtherVirtualKey,
       keyParam(0x48, false),
       none,
       0,
       0,
       {extendedKeyCode(72)},
       KeyDownRequest::None},
      {"F1",
       false,
       kOtherVirtualKey,
       keyParam(0x3B, false),
       none,
       0,
       0,
       {extendedKeyCode(59)},
       KeyDownRequest::None},
      // A character comes from the character message alone.
      {"A",
       false,
       kOtherVirtualKey,
       keyParam(0x1E, false),
       none,
       'a',
       'a',
       {},
       KeyDownRequest::None},
      {"Ctrl+Alt+F4, the close key",
       false,
       kOtherVirtualKey,
       keyParam(0x3E, false),
       ctrlAlt,
       0,
       0,
       {kCloseKeyCode},
       KeyDownRequest::None},
      {"Alt+A, a system key",
       true,
       kOtherVirtualKey,
       keyParam(0x1E, false),
       alt,
       0,
       'a',
       {},
       KeyDownRequest::None},
      {"F10, a system key",
       true,
       kVirtualKeyF10,
       keyParam(0x44, false),
       none,
       0,
       0,
       {},
       KeyDownRequest::None},
      {"Alt+Enter",
       true,
       kVirtualKeyReturn,
       keyParam(0x1C, false),
       alt,
       0,
       13,
       {},
       KeyDownRequest::ToggleFullScreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const KeyDownOutcome outcome =
        keyDownOutcome(c.system, c.virtualKey, c.lParam, c.modifiers, c.produced, c.base);
    EXPECT_EQ(outcome.codes, c.codes);
    EXPECT_EQ(outcome.request, c.request);
  }
}

TEST(Win32Keyboard, CharactersBecomeCodePage437Bytes) {
  struct Case {
    const char* what;
    uint32_t character;
    uint32_t repeat;
    std::vector<int32_t> codes;
  };
  const Case cases[] = {
      {"a", 'a', 1, {97}},
      {"Ctrl+C", 3, 1, {3}},
      {"e acute", 0xE9, 1, {130}},
      {"a repeat count of 2", 'x', 2, {'x', 'x'}},
      {"the euro sign, which code page 437 lacks", 0x20AC, 1, {63}},
      // A character beyond 16 bits comes as two messages: one question mark.
      {"the first half of a surrogate pair", 0xD83D, 1, {63}},
      {"the second half", 0xDE00, 1, {}},
      {"no character", 0, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(characterCodes(c.character, keyParam(0, false, c.repeat)), c.codes);
  }
}

}  // namespace
}  // namespace quillon
