/*
 * Turns raw code page 437 bytes into readable UTF-8. Upper-half bytes go through the glyph table,
 * printable ASCII is kept, and control bytes and DEL become visible codes.
 */
#include "story_analysis/shown_text.h"

#include "display/cp437.h"
#include "story_analysis/text_encoding.h"

namespace quillon::tool {
namespace {

constexpr unsigned char kFirstPrintable = 32;
constexpr unsigned char kDelete = 127;
constexpr unsigned char kUpperHalf = 128;

}  // namespace

std::string shownText(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= kUpperHalf) {
      appendUtf8(out, kCp437UpperHalf[byte - kUpperHalf]);
    } else if (byte < kFirstPrintable || byte == kDelete) {
      // For example, a tab byte (9) becomes "{9}".
      out += "{" + std::to_string(byte) + "}";
    } else {
      out += c;
    }
  }
  return out;
}

std::string quotedText(std::string_view bytes) { return "\"" + shownText(bytes) + "\""; }

}  // namespace quillon::tool
