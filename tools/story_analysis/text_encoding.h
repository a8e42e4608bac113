#pragma once
// UTF-8, which modern editors write, next to the code page 437 bytes that the
// player shows.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::tool {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A UTF-8 sequence of two to four bytes: its character and its length; a
// length of 0 when none starts at the position (an ASCII byte, a stray or
// cut-short byte, an overlong form or a surrogate).
struct Utf8Sequence {
  char32_t character = 0;
  std::size_t length = 0;
};
Utf8Sequence utf8SequenceAt(std::string_view bytes, std::size_t at);

void appendUtf8(std::string& out, char32_t character);

// "U+201C".
std::string codePointName(char32_t character);

// Text converted from UTF-8 to code page 437: every UTF-8 sequence becomes
// the code page 437 byte of its character, a leading byte-order mark goes,
// and every other byte stays.
struct Cp437Conversion {
  std::string bytes;
  bool changed = false;
  struct Missing {
    char32_t character = 0;
    std::size_t offset = 0;  // in the original text
  };
  std::vector<Missing> missing;  // characters without a glyph, written as "?"
};
Cp437Conversion convertUtf8ToCp437(std::string_view text);

}  // namespace quillon::tool
