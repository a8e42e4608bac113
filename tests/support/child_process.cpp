// How a child ended, for assertion messages; the same on every host.
#include "support/child_process.h"

namespace quillon {

namespace {

// Makes raw bytes printable inside quotes. A newline becomes \n, and a backslash or double quote
// gets a backslash in front. Other bytes below 0x20 or from 0x7f up become \x plus two lowercase
// hex digits, so byte 0x1b prints as \x1b.
std::string escaped(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      text += "\\n";
    } else if (c == '\\' || c == '"') {
      text += '\\';
      text += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 0xf];
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace

void PrintTo(const ChildResult& result, std::ostream* out) {
  // A timeout is checked first, so a child killed after the time limit is reported as timed out
  // rather than by its status or signal.
  if (result.timedOut) {
    *out << "timed out";
  } else if (result.exited) {
    *out << "exited with status " << result.exitStatus;
  } else {
    *out << "killed by signal " << result.signal;
  }
  *out << ", stderr \"" << escaped(result.stderrBytes) << "\", stdout \""
       << escaped(result.stdoutBytes) << "\"";
}

}  // namespace quillon
