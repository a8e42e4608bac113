#pragma once
// From a browser's key-down to key codes: KeyboardEvent.code names the key's
// place on the keyboard, which gives its PC set 1 scan code; KeyboardEvent.key
// gives the character the press produces. Pure functions, so they are tested
// without a browser.
#include <cstdint>
#include <string_view>
#include <vector>

namespace quillon {

struct BrowserScanCode {
  int32_t code = 0;       // 0 for keys without a set 1 code
  bool extended = false;  // the key sends the E0 prefix
  bool operator==(const BrowserScanCode&) const = default;
};

// The set 1 scan code of a KeyboardEvent.code value ("KeyA", "ArrowUp").
BrowserScanCode scanCodeFromBrowserCode(std::string_view code);

struct BrowserKeyDown {
  std::string_view code;  // KeyboardEvent.code
  // KeyboardEvent.key when it is one character (one code point), else 0:
  // named keys ("Enter", "ArrowUp") and dead keys produce none.
  char32_t character = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGraph = false;  // getModifierState("AltGraph")
  bool numLock = false;   // getModifierState("NumLock")
  bool repeat = false;
};

struct BrowserKeyOutcome {
  std::vector<int32_t> codes;  // in the order they are queued
  bool toggleFullScreen = false;
  // The page keeps the browser from acting on the press (Tab moving the
  // focus, Backspace or Alt+Left going back, F-keys, space scrolling).
  bool preventDefault = false;
};

BrowserKeyOutcome browserKeyOutcome(const BrowserKeyDown& press);

}  // namespace quillon
