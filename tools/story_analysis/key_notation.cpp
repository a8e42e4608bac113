/*
 * Converts between key sequences and a text notation: parseKeyNotation reads plain characters plus
 * braced items such as {Enter}, {65}, {Ext 72} or {Tab*3}, and keyNotation writes codes back in
 * the same notation. Plain ASCII bytes stand for themselves, while other UTF-8 characters are
 * mapped to code page 437 bytes by decodeCharacter. Braced items are resolved by namedKey against
 * the named-key table, a decimal byte, or an "ext " prefix. keyCodeOfKeyString and
 * describeKeyString turn the one- or two-byte key strings that choices hold into codes and
 * readable names.
 */
#include "story_analysis/key_notation.h"

#include <array>
#include <charconv>

#include "display/cp437.h"
#include "display/key_queue.h"
#include "display/letter_case.h"

namespace quillon::tool {
namespace {

constexpr int32_t kLastByte = 255;
constexpr int32_t kFirstExtended = 1;
// A repeat such as {Tab*N} accepts N only from 1 to this limit.
constexpr int32_t kRepeatLimit = 10000;
constexpr char kOpen = '{';
constexpr char kClose = '}';
constexpr char kRepeat = '*';
// The trailing space belongs to the prefix, so "ext72" is not an extended key but "ext 72" and
// "EXT  72" are.
constexpr std::string_view kExtendedPrefix = "ext ";

struct NamedKey {
  std::string_view name;
  int32_t code;
};

// The first name of a code is the one reports use.
constexpr std::array kNamedKeys = {
    NamedKey{"Esc", kEscapeKeyCode},       NamedKey{"Escape", kEscapeKeyCode},
    NamedKey{"Tab", kTabKeyCode},          NamedKey{"Backspace", kBackspaceKeyCode},
    NamedKey{"BS", kBackspaceKeyCode},     NamedKey{"Enter", kEnterKeyCode},
    NamedKey{"Return", kEnterKeyCode},     NamedKey{"Space", kSpaceKeyCode},
    NamedKey{"Up", extendedKeyCode(72)},   NamedKey{"Down", extendedKeyCode(80)},
    NamedKey{"Left", extendedKeyCode(75)}, NamedKey{"Right", extendedKeyCode(77)},
    NamedKey{"Home", extendedKeyCode(71)}, NamedKey{"End", extendedKeyCode(79)},
    NamedKey{"PgUp", extendedKeyCode(73)}, NamedKey{"PageUp", extendedKeyCode(73)},
    NamedKey{"PgDn", extendedKeyCode(81)}, NamedKey{"PageDown", extendedKeyCode(81)},
    NamedKey{"Ins", extendedKeyCode(82)},  NamedKey{"Insert", extendedKeyCode(82)},
    NamedKey{"Del", extendedKeyCode(83)},  NamedKey{"Delete", extendedKeyCode(83)},
    NamedKey{"F1", extendedKeyCode(59)},   NamedKey{"F2", extendedKeyCode(60)},
    NamedKey{"F3", extendedKeyCode(61)},   NamedKey{"F4", extendedKeyCode(62)},
    NamedKey{"F5", extendedKeyCode(63)},   NamedKey{"F6", extendedKeyCode(64)},
    NamedKey{"F7", extendedKeyCode(65)},   NamedKey{"F8", extendedKeyCode(66)},
    NamedKey{"F9", extendedKeyCode(67)},   NamedKey{"F10", extendedKeyCode(68)},
    NamedKey{"F11", extendedKeyCode(133)}, NamedKey{"F12", extendedKeyCode(134)},
    NamedKey{"Close", kCloseKeyCode},
};

// Only spaces are stripped, not tabs, so "{Tab\t}" is an unknown key.
std::string_view trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A whole decimal number within `low`..`high`.
std::optional<int32_t> decimal(std::string_view text, int32_t low, int32_t high) {
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  // from_chars takes no leading space or '+', and the end check rejects trailing text, so "12a"
  // and " 12" both fail while "-3" parses and then falls to the range check.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<int32_t> namedKey(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (equalIgnoringAsciiCase(key.name, name)) return key.code;
  }
  // Names are tried before numbers, so the table wins for any name. A bare number is a plain byte
  // 0..255, such as {65}.
  if (auto code = decimal(name, 0, kLastByte)) return code;
  // The size test requires something after the prefix; the number after it must be 1..255 and is
  // passed to extendedKeyCode.
  if (name.size() > kExtendedPrefix.size() &&
      equalIgnoringAsciiCase(name.substr(0, kExtendedPrefix.size()), kExtendedPrefix)) {
    if (auto extended =
            decimal(trim(name.substr(kExtendedPrefix.size())), kFirstExtended, kLastByte)) {
      return extendedKeyCode(*extended);
    }
  }
  return std::nullopt;
}

// Decodes one UTF-8 character at `text[i]`; a byte that starts no valid
// sequence stands for itself.
std::pair<int32_t, std::size_t> decodeCharacter(std::string_view text, std::size_t i) {
  // Lead bytes C2..DF, E0..EF and F0..F4 open sequences of 2, 3 and 4 bytes; any other byte, and
  // any sequence that runs past the end or meets a byte not of the form 10xxxxxx, yields the lead
  // byte alone with length 1.
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
  }
  if (length == 0 || i + length > text.size()) return {lead, 1};
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0u) != 0x80u) return {lead, 1};
    // For example "é" is C3 A9: 0xC3 & 0x1F gives 3, then (3 << 6) | (0xA9 & 0x3F) gives 0xE9,
    // which is then mapped to code page 437.
    value = (value << 6) | (next & 0x3Fu);
  }
  return {static_cast<int32_t>(unicodeToCp437(value)), length};
}

}  // namespace

bool parseKeyNotation(std::string_view text, std::vector<int32_t>& codes, std::string& error) {
  codes.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != kOpen) {
      const auto lead = static_cast<unsigned char>(c);
      if (lead < 0x80) {
        codes.push_back(lead);
        ++i;
        continue;
      }
      const auto [code, length] = decodeCharacter(text, i);
      // A decoded multi-byte character that comes back as the question-mark code is taken to have
      // no code page 437 byte, and it fails instead of silently becoming '?'. A literal '?' is
      // ASCII and never reaches here.
      if (length > 1 && code == kQuestionMark) {
        error = "the character \"" + std::string(text.substr(i, length)) +
                "\" has no code page 437 byte; write it as {N}";
        return false;
      }
      codes.push_back(code);
      i += length;
      continue;
    }
    // "{{" is the escape for a literal '{'; a lone '}' outside braces is just an ASCII byte.
    if (i + 1 < text.size() && text[i + 1] == kOpen) {
      codes.push_back(kOpen);
      i += 2;
      continue;
    }
    const std::size_t close = text.find(kClose, i + 1);
    if (close == std::string_view::npos) {
      // The reported position is the byte index plus one, not a count of UTF-8 characters.
      error = "unclosed { at character " + std::to_string(i + 1) + " (write {{ for a {)";
      return false;
    }
    std::string_view item = trim(text.substr(i + 1, close - i - 1));
    int32_t repeat = 1;
    // The last '*' splits off the count, so "{F1 * 2}" gives the item "F1" repeated twice after
    // trimming both parts.
    if (const std::size_t star = item.rfind(kRepeat); star != std::string_view::npos) {
      const auto count = decimal(trim(item.substr(star + 1)), 1, kRepeatLimit);
      if (!count) {
        error = "bad repeat count in {" + std::string(item) + "} (1 to " +
                std::to_string(kRepeatLimit) + ")";
        return false;
      }
      repeat = *count;
      item = trim(item.substr(0, star));
    }
    const auto code = namedKey(item);
    if (!code) {
      error = "unknown key {" + std::string(item) + "}";
      return false;
    }
    // The code is appended `repeat` times; on any error `codes` keeps what was parsed before the
    // failure.
    codes.insert(codes.end(), static_cast<std::size_t>(repeat), *code);
    i = close + 1;
  }
  return true;
}

std::string keyNotation(int32_t code) {
  for (const NamedKey& key : kNamedKeys) {
    // The first table name with this code is returned, so Escape prints as {Esc} and Space as
    // {Space}.
    if (key.code == code) return "{" + std::string(key.name) + "}";
  }
  // Printable ASCII other than space prints as itself; only '{' is doubled so that the text parses
  // back to the same code.
  if (code > ' ' && code < 0x7F) {
    return code == kOpen ? std::string("{{") : std::string(1, static_cast<char>(code));
  }
  if (code >= 0 && code <= kLastByte) return "{" + std::to_string(code) + "}";
  // The division is checked by rebuilding the code with extendedKeyCode, so only codes it can
  // produce print as {Ext N}; parsing ignores case, so "Ext" reads back through the "ext " prefix.
  const int32_t extended = (code - kExtendedKeyPrefix) / 256;
  if (code > kLastByte && extendedKeyCode(extended) == code) {
    return "{Ext " + std::to_string(extended) + "}";
  }
  // Only the low byte of other codes counts.
  return "{" + std::to_string(code & kLastByte) + "}";
}

std::string keyNotation(const std::vector<int32_t>& codes) {
  std::string text;
  for (const int32_t code : codes) text += keyNotation(code);
  return text;
}

std::optional<int32_t> keyCodeOfKeyString(std::string_view key) {
  // A one-byte key string is that byte as a code.
  if (key.size() == 1) {
    const auto byte = static_cast<unsigned char>(key[0]);
    // Code 0 queues nothing a choice could match.
    if (byte == 0) return std::nullopt;
    return byte;
  }
  // A two-byte string whose first byte is the extended prefix maps its second byte through
  // extendedKeyCode; a zero second byte, or any other length, has no code.
  if (key.size() == 2 && static_cast<unsigned char>(key[0]) == kExtendedKeyPrefix &&
      key[1] != '\0') {
    return extendedKeyCode(static_cast<unsigned char>(key[1]));
  }
  return std::nullopt;
}

std::string describeKeyString(std::string_view key) {
  if (const auto code = keyCodeOfKeyString(key)) return keyNotation(*code);
  // Strings with no key code are shown quoted as they are.
  return "\"" + std::string(key) + "\"";
}

}  // namespace quillon::tool
