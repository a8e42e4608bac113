#pragma once
// Where the fields the player reads lie in their file, as a line and a
// column an editor can jump to. The record reader tells the offsets; this
// turns them into lines and columns of the file's bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/host_file.h"

namespace quillon::tool {

// File offsets of one field as the reader read it: from the blanks before it
// to after the separator it consumed.
struct FieldSpan {
  uint64_t start = 0;
  uint64_t end = 0;
};

// Records the spans of the fields read on `slot` while it lives.
class FieldRecorder {
 public:
  explicit FieldRecorder(int32_t slot);
  ~FieldRecorder();
  FieldRecorder(const FieldRecorder&) = delete;
  FieldRecorder& operator=(const FieldRecorder&) = delete;

  std::vector<FieldSpan> spans;

 private:
  static void record(void* context, int32_t slot, uint64_t start, uint64_t end);
  int32_t slot_;
};

// Line and column, both from 1, as compilers give them: lines end at an LF,
// columns count bytes. Line 0 means unknown.
struct TextPosition {
  int64_t line = 0;
  int64_t column = 0;
  bool known() const { return line > 0; }
};
TextPosition positionAt(std::string_view bytes, uint64_t offset);

// The offset of the field's first character, after the blanks the reader
// skips before it.
uint64_t fieldTextStart(std::string_view bytes, const FieldSpan& span);
// The field as written: from its first character to its separator, with the
// separator and the blanks before it left out.
std::string_view fieldSource(std::string_view bytes, const FieldSpan& span);

// Where the field numbered `field` (from 1) begins; past the last field the
// end of the file, where a missing field would be.
TextPosition fieldPosition(std::string_view bytes, const std::vector<FieldSpan>& spans,
                           int64_t field);

// The bytes of a story file, read through the player's own file layer; empty
// when the player could not open it.
std::string readStoryBytes(const StoryRoot& folder, const std::string& playerPath);

}  // namespace quillon::tool
