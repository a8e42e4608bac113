#pragma once
// Window keyboard messages to key codes: a key-down's scan code, extended bit
// and repeat count from lParam go through translateKeyDown; characters are
// converted to code page 437.
#include <cstdint>
#include <vector>

#include "display/key_translation.h"

namespace quillon {

// The parts of a WM_KEYDOWN / WM_SYSKEYDOWN / WM_CHAR lParam that count.
struct KeyMessageBits {
  int32_t scanCode = 0;
  bool extended = false;
  int32_t repeat = 1;
};
KeyMessageBits keyMessageBits(uint32_t lParam);

// What a key-down does besides queueing codes.
enum class KeyDownRequest { None, ToggleFullScreen };

struct KeyDownOutcome {
  std::vector<int32_t> codes;  // queued in order (already repeated)
  KeyDownRequest request = KeyDownRequest::None;
};

// A key-down message. `system`: WM_SYSKEYDOWN (Alt held without Ctrl, or
// F10); `produced`: the character the press makes (0 for none or a dead
// key), `base`: the key's character without modifiers.
KeyDownOutcome keyDownOutcome(bool system, uint32_t virtualKey, uint32_t lParam,
                              KeyModifiers modifiers, uint32_t produced, uint32_t base);

// A WM_CHAR character (UTF-16 unit): its code page 437 byte, repeated; none
// for the second half of a surrogate pair (the first gives one "?").
std::vector<int32_t> characterCodes(uint32_t character, uint32_t lParam);

}  // namespace quillon
