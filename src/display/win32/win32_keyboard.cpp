/*
 * Turns window key-down and WM_CHAR messages into key codes, using the scan code (lParam bits 16
 * to 23), the extended bit (24) and the repeat count (bits 0 to 15). Key-downs yield only
 * translated codes above kExtendedKeyPrefix. Characters come from the character messages alone, so
 * a press queues its character once.
 */
#include "display/win32/win32_keyboard.h"

#include "display/cp437.h"
#include "display/key_queue.h"

namespace quillon {
namespace {

constexpr uint32_t kRepeatMask = 0xFFFFu;
constexpr int kScanCodeShift = 16;
constexpr uint32_t kScanCodeMask = 0xFFu;
constexpr uint32_t kExtendedBit = 1u << 24;
constexpr uint32_t kVirtualKeyReturn = 0x0D;
constexpr uint32_t kHighSurrogateFirst = 0xD800;
constexpr uint32_t kLowSurrogateFirst = 0xDC00;
constexpr uint32_t kLowSurrogateLast = 0xDFFF;

// A repeat count of 0 still queues one code; a count of 3 queues three copies.
std::vector<int32_t> repeated(int32_t code, int32_t repeat) {
  return std::vector<int32_t>(static_cast<std::size_t>(repeat < 1 ? 1 : repeat), code);
}

}  // namespace

KeyMessageBits keyMessageBits(uint32_t lParam) {
  return KeyMessageBits{static_cast<int32_t>((lParam >> kScanCodeShift) & kScanCodeMask),
                        (lParam & kExtendedBit) != 0, static_cast<int32_t>(lParam & kRepeatMask)};
}

KeyDownOutcome keyDownOutcome(bool system, uint32_t virtualKey, uint32_t lParam,
                              KeyModifiers modifiers, uint32_t produced, uint32_t base) {
  const KeyMessageBits bits = keyMessageBits(lParam);
  KeyDownOutcome outcome;
  // System key-downs queue nothing; Alt+Enter without Ctrl asks for a full-screen switch.
  if (system) {
    // System keys deliver nothing; Alt+Enter switches to full screen.
    if (virtualKey == kVirtualKeyReturn && modifiers.alt && !modifiers.ctrl) {
      outcome.request = KeyDownRequest::ToggleFullScreen;
    }
    return outcome;
  }
  const int32_t code = translateKeyDown(bits.scanCode, bits.extended, modifiers, produced, base);
  // Characters come from the character messages alone.
  if (code > kExtendedKeyPrefix) outcome.codes = repeated(code, bits.repeat);
  return outcome;
}

std::vector<int32_t> characterCodes(uint32_t character, uint32_t lParam) {
  // No character, and the low half of a surrogate pair, queue nothing. The high half gives one
  // question mark, so a character outside the basic plane becomes one "?".
  if (character == 0 || (character >= kLowSurrogateFirst && character <= kLowSurrogateLast)) {
    return {};
  }
  const uint8_t byte = character >= kHighSurrogateFirst && character < kLowSurrogateFirst
                           ? kQuestionMark
                           : unicodeToCp437(static_cast<char32_t>(character));
  return repeated(byte, keyMessageBits(lParam).repeat);
}

}  // namespace quillon
