// Which key codes an SDL key-down or text event queues. SDL splits a key
// press into a key-down and a text event; the key-down gives the extended key
// code, the text (or, for control keys, the character a Windows keyboard
// would produce) gives the character codes.
#include "display/sdl/sdl_keyboard.h"

#include "display/control_characters.h"
#include "display/cp437.h"
#include "display/key_translation.h"
#include "display/letter_case.h"
#include "display/sdl/sdl_scan_codes.h"

namespace quillon {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool isEnterKey(SDL_Scancode scancode) {
  return scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER ||
         scancode == SDL_SCANCODE_RETURN2;
}

uint32_t toCodePage(char32_t c) { return c == 0 ? 0u : unicodeToCp437(c); }

void appendCharacterCodes(const std::vector<char32_t>& characters, std::vector<int32_t>& codes) {
  for (char32_t c : characters) {
    const uint8_t byte = unicodeToCp437(c);
    if (c != 0 && byte != 0) {
      codes.push_back(byte);
    }
  }
}

// Reads one UTF-8 sequence at `pos`; returns U+FFFD and consumes one byte
// when the sequence is malformed, overlong, a surrogate or beyond U+10FFFF.
char32_t decodeOne(std::string_view utf8, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(utf8[pos]);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1Fu;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0Fu;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07u;
    minimum = 0x10000;
  } else {
    ++pos;
    return kReplacementCharacter;
  }
  if (pos + length > utf8.size()) {
    ++pos;
    return kReplacementCharacter;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(utf8[pos + i]);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kReplacementCharacter;
    }
    value = (value << 6) | (next & 0x3Fu);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++pos;
    return kReplacementCharacter;
  }
  pos += length;
  return value;
}

// The character of a keypad digit or point key while Num Lock is on.
char32_t keypadCharacter(SDL_Keycode keycode) {
  if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9) {
    return U'1' + static_cast<char32_t>(keycode - SDLK_KP_1);
  }
  if (keycode == SDLK_KP_0) {
    return U'0';
  }
  return keycode == SDLK_KP_PERIOD ? U'.' : 0;
}

// Without the platform's layout the keycode names the base character, and a
// right Alt press typing something other than the key's own character is
// taken for AltGr (SDL reports AltGr as right Alt on many X11 layouts). With
// Shift held that character may be just Shift's doing, so the press counts as
// Alt.
KeyLayoutCharacters guessedLayout(const KeyPress& press, const std::vector<char32_t>& text) {
  const uint16_t mod = press.modifiers;
  KeyLayoutCharacters layout;
  layout.base = baseCharacter(press.keycode, (mod & KMOD_NUM) != 0);
  const bool rightAltAlone =
      (mod & KMOD_RALT) != 0 && (mod & (KMOD_LALT | KMOD_CTRL | KMOD_SHIFT)) == 0;
  const bool typesAnotherCharacter = !text.empty() && text.front() != layout.base &&
                                     text.front() != swapAsciiLetterCase(layout.base);
  layout.altGrHeld = (mod & KMOD_MODE) != 0 || (rightAltAlone && typesAnotherCharacter);
  if (layout.altGrHeld && typesAnotherCharacter) {
    layout.altGr = text.front();
  }
  return layout;
}

}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view utf8) {
  std::vector<char32_t> result;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    result.push_back(decodeOne(utf8, pos));
  }
  return result;
}

char32_t baseCharacter(SDL_Keycode keycode, bool numLock) {
  if (numLock) {
    if (const char32_t c = keypadCharacter(keycode); c != 0) {
      return c;
    }
  }
  // Keycodes with the scan code mask name keys without a character; Delete's
  // keycode is 127 but the key types nothing.
  if (keycode <= 0 || (keycode & SDLK_SCANCODE_MASK) != 0 || keycode == SDLK_DELETE) {
    return 0;
  }
  return static_cast<char32_t>(keycode);
}

char32_t controlCharacter(SDL_Keycode keycode, bool shift, bool ctrl) {
  switch (keycode) {
    case SDLK_ESCAPE:
      return kEscapeCharacter;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return ctrl ? kLineFeed : kCarriageReturn;
    case SDLK_BACKSPACE:
      return ctrl ? kDeleteCharacter : kBackspaceCharacter;
    case SDLK_TAB:
      return ctrl ? 0 : kTabCharacter;
    default:
      break;
  }
  if (!ctrl) {
    return 0;
  }
  if (keycode >= SDLK_a && keycode <= SDLK_z) {
    return kControlA + static_cast<char32_t>(keycode - SDLK_a);
  }
  switch (keycode) {
    case SDLK_LEFTBRACKET:
      return kEscapeCharacter;
    case SDLK_BACKSLASH:
      return kControlBackslash;
    case SDLK_RIGHTBRACKET:
      return kControlRightBracket;
    case SDLK_SPACE:
      return U' ';
    case SDLK_6:
      return shift ? kControlCaret : 0;
    case SDLK_MINUS:
      return shift ? kControlUnderscore : 0;
    default:
      return 0;
  }
}

KeyPressOutcome keyPressOutcome(const KeyPress& press) {
  KeyPressOutcome outcome;
  const uint16_t mod = press.modifiers;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const std::vector<char32_t> text = decodeUtf8(press.text);
  const KeyLayoutCharacters layout =
      press.layout.has_value() ? *press.layout : guessedLayout(press, text);
  const bool alt = (mod & KMOD_ALT) != 0 && !layout.altGrHeld;

  // F10 and system keys (Alt without Ctrl) deliver nothing, not even the text
  // SDL may have produced for them.
  if (press.scancode == SDL_SCANCODE_F10) {
    return outcome;
  }
  if (alt && !ctrl) {
    if (isEnterKey(press.scancode)) {
      // A held Alt+Enter would otherwise flip the presentation at every repeat.
      outcome.request = press.repeat ? WindowRequest::None : WindowRequest::ToggleFullScreen;
    } else if (press.scancode == SDL_SCANCODE_F4) {
      outcome.request = WindowRequest::AltF4;
    }
    return outcome;
  }

  // A Windows keyboard sends AltGr as Ctrl+Alt, and takes Ctrl+Alt for AltGr.
  const bool ctrlAlt = layout.altGrHeld || (ctrl && alt);
  std::vector<char32_t> characters;
  if (ctrlAlt) {
    // The key's AltGr character or nothing, whatever text the platform made.
    if (layout.altGr != 0) {
      characters.push_back(layout.altGr);
    }
  } else if (ctrl) {
    // Ctrl combinations type control characters or nothing, whatever text the
    // platform made of them.
    if (const char32_t c = controlCharacter(press.keycode, shift, true); c != 0) {
      characters.push_back(c);
    }
  } else if (!text.empty()) {
    characters = text;
  } else if (const char32_t c = controlCharacter(press.keycode, shift, false); c != 0) {
    characters.push_back(c);
  }

  const PcScanCode scan = pcScanCodeFromSdl(press.scancode);
  const KeyModifiers modifiers{shift, ctrl || ctrlAlt, ctrlAlt};
  const uint32_t produced = characters.empty() ? 0u : toCodePage(characters.front());
  const int32_t code =
      translateKeyDown(scan.code, scan.extended, modifiers, produced, toCodePage(layout.base));
  if (code > 255) {
    outcome.codes.push_back(code);
  }
  appendCharacterCodes(characters, outcome.codes);
  return outcome;
}

std::vector<int32_t> textEventCodes(std::string_view utf8, uint16_t modifiers) {
  std::vector<int32_t> codes;
  if ((modifiers & KMOD_LALT) != 0 && (modifiers & KMOD_CTRL) == 0) {
    return codes;
  }
  appendCharacterCodes(decodeUtf8(utf8), codes);
  return codes;
}

}  // namespace quillon
