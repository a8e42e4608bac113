#pragma once
// From SDL keyboard events to key codes: the character a press produces and
// the key's base character, and which codes a press or a text event queues.
// Pure functions, so they are tested without a display.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quillon {

// What the keyboard layout itself gives the pressed key, where the platform
// can tell (X11). Windows keyboards type a key's AltGr character with AltGr or
// with Ctrl+Alt, and nothing with either when the key has none.
struct KeyLayoutCharacters {
  // Without modifiers; Num Lock counts, so a keypad digit key's base is its
  // digit while Num Lock is on.
  char32_t base = 0;
  // With AltGr and the Shift state held; 0 when the key has no such character
  // (or only a dead key there).
  char32_t altGr = 0;
  // The layout's AltGr is held, whichever key and modifier the layout uses.
  bool altGrHeld = false;
  bool operator==(const KeyLayoutCharacters&) const = default;
};

// One SDL key-down, with the text SDL delivered for it (the SDL_TEXTINPUT
// that follows the key-down directly; empty if none).
struct KeyPress {
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  SDL_Keycode keycode = SDLK_UNKNOWN;
  uint16_t modifiers = KMOD_NONE;
  bool repeat = false;
  std::string_view text;
  // From the platform's layout; without it the keycode and the text stand in.
  std::optional<KeyLayoutCharacters> layout;
};

// What a press asks of the window besides key codes.
enum class WindowRequest {
  None,
  ToggleFullScreen,  // Alt+Enter
  AltF4,             // Alt+F4: nothing, and a close request it causes queues nothing
};

struct KeyPressOutcome {
  std::vector<int32_t> codes;  // in the order they are queued
  WindowRequest request = WindowRequest::None;
};

KeyPressOutcome keyPressOutcome(const KeyPress& press);

// Codes of a text event that no key-down brought (an input method's text).
std::vector<int32_t> textEventCodes(std::string_view utf8, uint16_t modifiers);

// Code points of UTF-8 text; a malformed sequence becomes U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view utf8);

// The character the layout gives the key without modifiers, as an SDL keycode
// names it; 0 for keys without one. With Num Lock on, a keypad digit or point
// key's character.
char32_t baseCharacter(SDL_Keycode keycode, bool numLock = false);

// The character a Windows keyboard produces for a key that SDL delivers no
// text for: Escape, Tab, Backspace, Enter and the Ctrl combinations.
char32_t controlCharacter(SDL_Keycode keycode, bool shift, bool ctrl);

}  // namespace quillon
