/*
 * Turns the record reader's field offsets into source positions and text. A FieldRecorder installs
 * itself as the reader's field observer on construction and removes it on destruction, keeping the
 * spans read on one slot in between; it cannot be copied because the observer holds its address.
 * The free functions combine such spans with the file's bytes, which readStoryBytes fetches, to
 * give 1-based lines and columns and the field's text without blanks and separator.
 */
#include "story_analysis/field_positions.h"

#include <algorithm>
#include <array>

#include "data/record_reader.h"

namespace quillon::tool {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

FieldRecorder::FieldRecorder(int32_t slot) : slot_(slot) { setFieldObserver(record, this); }

FieldRecorder::~FieldRecorder() { setFieldObserver(nullptr, nullptr); }

void FieldRecorder::record(void* context, int32_t slot, uint64_t start, uint64_t end) {
  auto* recorder = static_cast<FieldRecorder*>(context);
  // Spans read on other slots are ignored.
  if (slot == recorder->slot_) recorder->spans.push_back({start, end});
}

TextPosition positionAt(std::string_view bytes, uint64_t offset) {
  // Offsets past the end are clamped to the end of the bytes.
  const std::size_t end = std::min<std::size_t>(bytes.size(), offset);
  const std::string_view before = bytes.substr(0, end);
  const std::size_t lineStart = before.rfind(kLineFeed);
  TextPosition position;
  position.line = std::count(before.begin(), before.end(), kLineFeed) + 1;
  position.column =
      static_cast<int64_t>(lineStart == std::string_view::npos ? end : end - lineStart - 1) + 1;
  return position;
}

uint64_t fieldTextStart(std::string_view bytes, const FieldSpan& span) {
  uint64_t at = span.start;
  while (at < span.end && at < bytes.size() && isBlank(bytes[at])) ++at;
  return at;
}

std::string_view fieldSource(std::string_view bytes, const FieldSpan& span) {
  const uint64_t first = fieldTextStart(bytes, span);
  uint64_t last = std::min<uint64_t>(span.end, bytes.size());
  // The separator: a comma, an LF, a CR, or a CR and an LF.
  if (last > first && bytes[last - 1] == kLineFeed) --last;
  // Only one separator is dropped. For the span " Go \r\n", the LF goes, then the CR, then the
  // trailing blank, leaving "Go".
  if (last > first && (bytes[last - 1] == kCarriageReturn || bytes[last - 1] == ',')) --last;
  while (last > first && isBlank(bytes[last - 1])) --last;
  return bytes.substr(first, last - first);
}

TextPosition fieldPosition(std::string_view bytes, const std::vector<FieldSpan>& spans,
                           int64_t field) {
  // Field numbers below 1 give the unknown position.
  if (field < 1) return {};
  const auto index = static_cast<std::size_t>(field - 1);
  if (index >= spans.size()) return positionAt(bytes, bytes.size());
  return positionAt(bytes, fieldTextStart(bytes, spans[index]));
}

std::string readStoryBytes(const StoryRoot& folder, const std::string& playerPath) {
  const StoryFileOpening opening = openStoryFile(folder, playerPath);
  std::string bytes;
  // An unopened file yields empty bytes and is never closed.
  if (opening.status != StoryPathStatus::Opened) return bytes;
  std::array<unsigned char, 8192> buffer{};
  for (;;) {
    const std::size_t count = readHostFile(opening.file, buffer.data(), buffer.size());
    // Reads in 8192-byte chunks until a read returns 0.
    if (count == 0) break;
    bytes.append(reinterpret_cast<const char*>(buffer.data()), count);
  }
  closeHostFile(opening.file);
  return bytes;
}

}  // namespace quillon::tool
