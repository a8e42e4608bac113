/*
 * Decodes and encodes UTF-8 and converts UTF-8 text to code page 437. utf8SequenceAt checks one
 * multi-byte sequence against the lead-byte forms. convertUtf8ToCp437 walks the text with it, maps
 * each decoded character through unicodeToCp437 and copies every other byte unchanged. appendUtf8
 * and codePointName serve callers that show or report characters.
 */
#include "story_analysis/text_encoding.h"

#include <array>
#include <cstdio>

#include "display/cp437.h"

namespace quillon::tool {
namespace {

constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;
constexpr char32_t kSurrogatesFirst = 0xD800;
constexpr char32_t kSurrogatesLast = 0xDFFF;
constexpr char32_t kLastCharacter = 0x10FFFF;

// A lead byte matches a form when lead & mask == value. That match fixes the sequence length and
// the smallest code point allowed; the lead's payload is the bits outside the mask.
struct LeadForm {
  unsigned char mask;
  unsigned char value;
  std::size_t length;
  char32_t smallest;  // below it the form is overlong
};
// Only the 2- to 4-byte forms are listed. ASCII bytes and stray continuation bytes match none and
// give length 0.
constexpr std::array<LeadForm, 3> kLeadForms = {{
    {0xE0, 0xC0, 2, 0x80},
    {0xF0, 0xE0, 3, 0x800},
    {0xF8, 0xF0, 4, 0x10000},
}};

}  // namespace

Utf8Sequence utf8SequenceAt(std::string_view bytes, std::size_t at) {
  if (at >= bytes.size()) return {};
  const auto lead = static_cast<unsigned char>(bytes[at]);
  for (const LeadForm& form : kLeadForms) {
    if ((lead & form.mask) != form.value) continue;
    // A sequence cut short by the end of the text yields length 0, not a partial character.
    if (at + form.length > bytes.size()) return {};
    char32_t character = lead & static_cast<unsigned char>(~form.mask);
    for (std::size_t i = 1; i < form.length; ++i) {
      const auto next = static_cast<unsigned char>(bytes[at + i]);
      if ((next & kContinuationMask) != kContinuation) return {};
      // Each continuation byte adds 6 bits. For example, C3 A9 gives payloads 0x03 and 0x29, and
      // (0x03 << 6) | 0x29 = 0xE9.
      character = (character << 6) | (next & static_cast<unsigned char>(~kContinuationMask));
    }
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values above 0x10FFFF and
    // surrogates.
    if (character < form.smallest || character > kLastCharacter ||
        (character >= kSurrogatesFirst && character <= kSurrogatesLast)) {
      return {};
    }
    return {character, form.length};
  }
  return {};
}

void appendUtf8(std::string& out, char32_t c) {
  const auto byte = [](char32_t value) {
    return static_cast<char>(static_cast<unsigned char>(value));
  };
  // The range decides the byte count: below 0x80 one byte, below 0x800 two, below 0x10000 three,
  // otherwise four.
  if (c < 0x80) {
    out += byte(c);
  } else if (c < 0x800) {
    out += byte(0xC0 | (c >> 6));
    out += byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += byte(0xE0 | (c >> 12));
    out += byte(0x80 | ((c >> 6) & 0x3F));
    out += byte(0x80 | (c & 0x3F));
  } else {
    out += byte(0xF0 | (c >> 18));
    out += byte(0x80 | ((c >> 12) & 0x3F));
    out += byte(0x80 | ((c >> 6) & 0x3F));
    out += byte(0x80 | (c & 0x3F));
  }
}

std::string codePointName(char32_t character) {
  char name[16];
  // Uppercase hex with at least four digits: 0xE9 gives "U+00E9", and 0x1F600 gives "U+1F600".
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
  return name;
}

Cp437Conversion convertUtf8ToCp437(std::string_view text) {
  Cp437Conversion result;
  std::size_t at = 0;
  // Dropping a leading byte-order mark alone marks the text as changed.
  if (text.starts_with(kByteOrderMark)) {
    at = kByteOrderMark.size();
    result.changed = true;
  }
  while (at < text.size()) {
    const Utf8Sequence sequence = utf8SequenceAt(text, at);
    // Bytes that start no valid sequence, including all ASCII, are copied as they are and do not
    // set changed.
    if (sequence.length == 0) {
      result.bytes += text[at++];
      continue;
    }
    const uint8_t byte = unicodeToCp437(sequence.character);
    // A character with no glyph comes back as kQuestionMark and is recorded at its offset in the
    // original text. A literal ASCII "?" never reaches this line.
    if (byte == kQuestionMark) result.missing.push_back({sequence.character, at});
    result.bytes += static_cast<char>(byte);
    result.changed = true;
    at += sequence.length;
  }
  return result;
}

}  // namespace quillon::tool
