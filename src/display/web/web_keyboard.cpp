// Which key codes a browser key-down queues. A browser delivers one event per
// press: the extended key code comes from the scan code through the key
// translation, the character from KeyboardEvent.key, or, for the control keys
// and Ctrl combinations the browser gives as names or plain letters, the
// character a PC keyboard produces for them.
#include "display/web/web_keyboard.h"

#include <array>

#include "display/control_characters.h"
#include "display/cp437.h"
#include "display/key_translation.h"

namespace quillon {
namespace {

constexpr bool kE0 = true;
constexpr bool kPlain = false;

struct CodeEntry {
  std::string_view code;
  int32_t scan;
  bool extended;
  // The US layout's character without modifiers; 0 if none. The keypad's
  // operators count as keys without one, as the desktop window sees them.
  char32_t base;
};

constexpr std::array kCodeEntries{
    CodeEntry{"Escape", 0x01, kPlain, U'\x1b'},
    CodeEntry{"Digit1", 0x02, kPlain, U'1'},
    CodeEntry{"Digit2", 0x03, kPlain, U'2'},
    CodeEntry{"Digit3", 0x04, kPlain, U'3'},
    CodeEntry{"Digit4", 0x05, kPlain, U'4'},
    CodeEntry{"Digit5", 0x06, kPlain, U'5'},
    CodeEntry{"Digit6", 0x07, kPlain, U'6'},
    CodeEntry{"Digit7", 0x08, kPlain, U'7'},
    CodeEntry{"Digit8", 0x09, kPlain, U'8'},
    CodeEntry{"Digit9", 0x0A, kPlain, U'9'},
    CodeEntry{"Digit0", 0x0B, kPlain, U'0'},
    CodeEntry{"Minus", 0x0C, kPlain, U'-'},
    CodeEntry{"Equal", 0x0D, kPlain, U'='},
    CodeEntry{"Backspace", 0x0E, kPlain, U'\b'},
    CodeEntry{"Tab", 0x0F, kPlain, U'\t'},
    CodeEntry{"KeyQ", 0x10, kPlain, U'q'},
    CodeEntry{"KeyW", 0x11, kPlain, U'w'},
    CodeEntry{"KeyE", 0x12, kPlain, U'e'},
    CodeEntry{"KeyR", 0x13, kPlain, U'r'},
    CodeEntry{"KeyT", 0x14, kPlain, U't'},
    CodeEntry{"KeyY", 0x15, kPlain, U'y'},
    CodeEntry{"KeyU", 0x16, kPlain, U'u'},
    CodeEntry{"KeyI", 0x17, kPlain, U'i'},
    CodeEntry{"KeyO", 0x18, kPlain, U'o'},
    CodeEntry{"KeyP", 0x19, kPlain, U'p'},
    CodeEntry{"BracketLeft", 0x1A, kPlain, U'['},
    CodeEntry{"BracketRight", 0x1B, kPlain, U']'},
    CodeEntry{"Enter", 0x1C, kPlain, U'\r'},
    CodeEntry{"ControlLeft", 0x1D, kPlain, 0},
    CodeEntry{"KeyA", 0x1E, kPlain, U'a'},
    CodeEntry{"KeyS", 0x1F, kPlain, U's'},
    CodeEntry{"KeyD", 0x20, kPlain, U'd'},
    CodeEntry{"KeyF", 0x21, kPlain, U'f'},
    CodeEntry{"KeyG", 0x22, kPlain, U'g'},
    CodeEntry{"KeyH", 0x23, kPlain, U'h'},
    CodeEntry{"KeyJ", 0x24, kPlain, U'j'},
    CodeEntry{"KeyK", 0x25, kPlain, U'k'},
    CodeEntry{"KeyL", 0x26, kPlain, U'l'},
    CodeEntry{"Semicolon", 0x27, kPlain, U';'},
    CodeEntry{"Quote", 0x28, kPlain, U'\''},
    CodeEntry{"Backquote", 0x29, kPlain, U'`'},
    CodeEntry{"ShiftLeft", 0x2A, kPlain, 0},
    CodeEntry{"Backslash", 0x2B, kPlain, U'\\'},
    CodeEntry{"KeyZ", 0x2C, kPlain, U'z'},
    CodeEntry{"KeyX", 0x2D, kPlain, U'x'},
    CodeEntry{"KeyC", 0x2E, kPlain, U'c'},
    CodeEntry{"KeyV", 0x2F, kPlain, U'v'},
    CodeEntry{"KeyB", 0x30, kPlain, U'b'},
    CodeEntry{"KeyN", 0x31, kPlain, U'n'},
    CodeEntry{"KeyM", 0x32, kPlain, U'm'},
    CodeEntry{"Comma", 0x33, kPlain, U','},
    CodeEntry{"Period", 0x34, kPlain, U'.'},
    CodeEntry{"Slash", 0x35, kPlain, U'/'},
    CodeEntry{"ShiftRight", 0x36, kPlain, 0},
    CodeEntry{"NumpadMultiply", 0x37, kPlain, 0},
    CodeEntry{"AltLeft", 0x38, kPlain, 0},
    CodeEntry{"Space", 0x39, kPlain, U' '},
    CodeEntry{"CapsLock", 0x3A, kPlain, 0},
    CodeEntry{"F1", 0x3B, kPlain, 0},
    CodeEntry{"F2", 0x3C, kPlain, 0},
    CodeEntry{"F3", 0x3D, kPlain, 0},
    CodeEntry{"F4", 0x3E, kPlain, 0},
    CodeEntry{"F5", 0x3F, kPlain, 0},
    CodeEntry{"F6", 0x40, kPlain, 0},
    CodeEntry{"F7", 0x41, kPlain, 0},
    CodeEntry{"F8", 0x42, kPlain, 0},
    CodeEntry{"F9", 0x43, kPlain, 0},
    CodeEntry{"F10", 0x44, kPlain, 0},
    CodeEntry{"Pause", 0x45, kPlain, 0},
    CodeEntry{"ScrollLock", 0x46, kPlain, 0},
    CodeEntry{"Numpad7", 0x47, kPlain, 0},
    CodeEntry{"Numpad8", 0x48, kPlain, 0},
    CodeEntry{"Numpad9", 0x49, kPlain, 0},
    CodeEntry{"NumpadSubtract", 0x4A, kPlain, 0},
    CodeEntry{"Numpad4", 0x4B, kPlain, 0},
    CodeEntry{"Numpad5", 0x4C, kPlain, 0},
    CodeEntry{"Numpad6", 0x4D, kPlain, 0},
    CodeEntry{"NumpadAdd", 0x4E, kPlain, 0},
    CodeEntry{"Numpad1", 0x4F, kPlain, 0},
    CodeEntry{"Numpad2", 0x50, kPlain, 0},
    CodeEntry{"Numpad3", 0x51, kPlain, 0},
    CodeEntry{"Numpad0", 0x52, kPlain, 0},
    CodeEntry{"NumpadDecimal", 0x53, kPlain, 0},
    CodeEntry{"IntlBackslash", 0x56, kPlain, U'\\'},
    CodeEntry{"F11", 0x57, kPlain, 0},
    CodeEntry{"F12", 0x58, kPlain, 0},
    CodeEntry{"NumpadEqual", 0x59, kPlain, 0},
    CodeEntry{"IntlRo", 0x73, kPlain, 0},
    CodeEntry{"IntlYen", 0x7D, kPlain, 0},
    CodeEntry{"NumpadComma", 0x7E, kPlain, 0},
    CodeEntry{"NumpadEnter", 0x1C, kE0, 0},
    CodeEntry{"ControlRight", 0x1D, kE0, 0},
    CodeEntry{"NumpadDivide", 0x35, kE0, 0},
    CodeEntry{"PrintScreen", 0x37, kE0, 0},
    CodeEntry{"AltRight", 0x38, kE0, 0},
    CodeEntry{"NumLock", 0x45, kE0, 0},
    CodeEntry{"Home", 0x47, kE0, 0},
    CodeEntry{"ArrowUp", 0x48, kE0, 0},
    CodeEntry{"PageUp", 0x49, kE0, 0},
    CodeEntry{"ArrowLeft", 0x4B, kE0, 0},
    CodeEntry{"ArrowRight", 0x4D, kE0, 0},
    CodeEntry{"End", 0x4F, kE0, 0},
    CodeEntry{"ArrowDown", 0x50, kE0, 0},
    CodeEntry{"PageDown", 0x51, kE0, 0},
    CodeEntry{"Insert", 0x52, kE0, 0},
    CodeEntry{"Delete", 0x53, kE0, 0},
    CodeEntry{"MetaLeft", 0x5B, kE0, 0},
    CodeEntry{"MetaRight", 0x5C, kE0, 0},
    CodeEntry{"ContextMenu", 0x5D, kE0, 0},
};

const CodeEntry* entryOf(std::string_view code) {
  for (const CodeEntry& entry : kCodeEntries) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

char32_t swapLetterCase(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - U'a' + U'A';
  if (c >= U'A' && c <= U'Z') return c - U'A' + U'a';
  return c;
}

char32_t lowerLetter(char32_t c) { return (c >= U'A' && c <= U'Z') ? c - U'A' + U'a' : c; }

bool isLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// The keypad's digits and point type characters only while Num Lock is on.
char32_t keypadCharacter(std::string_view code) {
  if (code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9') {
    return static_cast<char32_t>(code[6]);
  }
  return code == "NumpadDecimal" ? U'.' : 0;
}

char32_t baseCharacter(std::string_view code, bool numLock) {
  if (numLock) {
    if (const char32_t c = keypadCharacter(code); c != 0) return c;
  }
  const CodeEntry* entry = entryOf(code);
  return entry == nullptr ? 0 : entry->base;
}

// The character a PC keyboard produces for a key the browser names instead of
// typing (Escape, Enter, Backspace, Tab) and for Ctrl combinations, where the
// browser gives the plain letter. `letter` is the key's letter in the user's
// layout, when it has one.
char32_t controlCharacter(std::string_view code, char32_t letter, bool shift, bool ctrl) {
  if (code == "Escape") return kEscapeCharacter;
  if (code == "Enter" || code == "NumpadEnter") return ctrl ? kLineFeed : kCarriageReturn;
  if (code == "Backspace") return ctrl ? kDeleteCharacter : kBackspaceCharacter;
  if (code == "Tab") return ctrl ? 0 : kTabCharacter;
  if (!ctrl) return 0;
  if (isLetter(letter)) return kControlA + (lowerLetter(letter) - U'a');
  if (code == "BracketLeft") return kEscapeCharacter;
  if (code == "Backslash") return kControlBackslash;
  if (code == "BracketRight") return kControlRightBracket;
  if (code == "Space") return U' ';
  if (code == "Digit6") return shift ? kControlCaret : 0;
  if (code == "Minus") return shift ? kControlUnderscore : 0;
  return 0;
}

uint32_t toCodePage(char32_t c) { return c == 0 ? 0u : unicodeToCp437(c); }

}  // namespace

BrowserScanCode scanCodeFromBrowserCode(std::string_view code) {
  const CodeEntry* entry = entryOf(code);
  return entry == nullptr ? BrowserScanCode{} : BrowserScanCode{entry->scan, entry->extended};
}

BrowserKeyOutcome browserKeyOutcome(const BrowserKeyDown& press) {
  BrowserKeyOutcome outcome;
  const char32_t base = baseCharacter(press.code, press.numLock);
  // AltGr arrives as AltGraph, on some systems with Ctrl and Alt besides.
  const bool alt = press.alt && !press.altGraph;
  const bool ctrl = press.ctrl && !press.altGraph;

  // F10 and system keys (Alt without Ctrl) deliver nothing, and the browser
  // may not act on them either: Alt+Left would leave the page.
  if (press.code == "F10") {
    outcome.preventDefault = true;
    return outcome;
  }
  if (alt && !ctrl) {
    outcome.preventDefault = true;
    if ((press.code == "Enter" || press.code == "NumpadEnter") && !press.repeat) {
      outcome.toggleFullScreen = true;
    }
    return outcome;
  }

  const bool ctrlAlt = press.altGraph || (ctrl && alt);
  char32_t character = 0;
  if (ctrlAlt) {
    // The key's AltGr character or nothing: a browser without one gives the
    // key's own letter.
    if (press.character != 0 && press.character != base &&
        press.character != swapLetterCase(base)) {
      character = press.character;
    }
  } else if (ctrl) {
    const char32_t letter = isLetter(press.character) ? press.character : base;
    character = controlCharacter(press.code, letter, press.shift, true);
  } else if (press.character != 0) {
    character = press.character;
  } else {
    character = controlCharacter(press.code, 0, press.shift, false);
  }

  const BrowserScanCode scan = scanCodeFromBrowserCode(press.code);
  const KeyModifiers modifiers{press.shift, ctrl || ctrlAlt, ctrlAlt};
  const int32_t code = translateKeyDown(scan.code, scan.extended, modifiers, toCodePage(character),
                                        toCodePage(base));
  if (code > 255) outcome.codes.push_back(code);
  if (character != 0) outcome.codes.push_back(unicodeToCp437(character));
  outcome.preventDefault = !outcome.codes.empty();
  return outcome;
}

}  // namespace quillon
