/*
 * Reads a picture file through kPictureSlot to count what it holds. A first pass reads up to width
 * x height integers, recording range errors and, on request, the values and field spans, then
 * counts the non-blank fields left over. The slot is then closed and reopened for a second pass
 * that reads the present fields as strings to find empty ones. writtenAsNumber separately judges
 * whether a field's text is written as a decimal or &-prefixed number.
 */
#include "story_analysis/picture_scan.h"

#include "data/picture.h"
#include "data/record_reader.h"

namespace quillon::tool {
namespace {

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// Reading stops early at the end of the file, so present can be below expected. Only the first
// value outside kLowestColour to kHighestColour is recorded, with its field number.
void countValues(PictureScan& scan, std::vector<int32_t>* values) {
  for (int64_t field = 1; field <= scan.expected; ++field) {
    if (slotAtEnd(kPictureSlot)) break;
    const int32_t value = readInteger(kPictureSlot);
    ++scan.present;
    if (values != nullptr) values->push_back(value);
    if (value < kLowestColour || value > kHighestColour) {
      if (scan.outOfRange++ == 0) {
        scan.firstOutOfRangeField = field;
        scan.firstOutOfRangeValue = value;
      }
    }
  }
  // Whatever follows the expected values is read as strings. Only non-blank fields count as extra.
  while (!slotAtEnd(kPictureSlot)) {
    if (!isBlank(readString(kPictureSlot))) ++scan.extraValues;
  }
}

// A second pass as text finds the empty fields, which read as 0: most often
// a comma left at the end of a row, which shifts every later pixel.
void countEmptyFields(PictureScan& scan) {
  // Only the first `present` fields are read, the same ones counted in the first pass.
  for (int64_t field = 1; field <= scan.present; ++field) {
    if (readString(kPictureSlot).empty() && scan.emptyFields++ == 0) scan.firstEmptyField = field;
  }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isRadixDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  // A single pair of surrounding double quotes is removed after the blanks are trimmed.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  return text;
}

// The digits from `at` on; returns how many there were.
std::size_t skipDigits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && isDigit(text[at])) ++at;
  return at - start;
}

// This accepts an optional sign, digits with an optional point, and an exponent introduced by e,
// E, d or D with at least one digit. "-1.5e+3" and "2D4" pass; ".", "1e" and "" fail.
bool writtenAsDecimal(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t digits = skipDigits(text, at);
  if (at < text.size() && text[at] == '.') {
    ++at;
    digits += skipDigits(text, at);
  }
  if (digits == 0) return false;
  if (at < text.size() && std::string_view("eEdD").find(text[at]) != std::string_view::npos) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (skipDigits(text, at) == 0) return false;
  }
  return at == text.size();
}

// This accepts & and an optional H, O or B prefix letter, followed by one or more hexadecimal
// digits. "&HFF" and "&1F" pass; "&H" fails because no digits follow.
bool writtenAsRadix(std::string_view text) {
  if (text.size() < 2 || text.front() != '&') return false;
  std::size_t at = 1;
  if (std::string_view("HhOoBb").find(text[at]) != std::string_view::npos) ++at;
  if (at == text.size()) return false;
  for (; at < text.size(); ++at) {
    if (!isRadixDigit(text[at])) return false;
  }
  return true;
}

}  // namespace

bool writtenAsNumber(std::string_view text) {
  text = trimmed(text);
  return writtenAsDecimal(text) || writtenAsRadix(text);
}

PictureScan scanPicture(const StoryRoot& folder, const std::string& path, int32_t width,
                        int32_t height, std::vector<int32_t>* values,
                        std::vector<FieldSpan>* spans) {
  PictureScan scan;
  scan.width = width;
  scan.height = height;
  // A zero or negative size expects no values, so every value in the file counts as extra.
  scan.expected = width > 0 && height > 0 ? int64_t{width} * int64_t{height} : 0;
  // The slot is closed first so the open below starts from a fresh read position.
  closeSlot(kPictureSlot);
  scan.openError = openForInput(folder, path, kPictureSlot);
  if (scan.openError != 0) return scan;
  if (spans != nullptr) {
    // The recorder collects spans only while it exists, so the first pass runs inside its scope
    // before the spans are copied out.
    const FieldRecorder recorder(kPictureSlot);
    countValues(scan, values);
    *spans = recorder.spans;
  } else {
    countValues(scan, values);
  }
  closeSlot(kPictureSlot);
  // If the reopen fails, empty fields are simply not counted and the scan is still returned.
  if (openForInput(folder, path, kPictureSlot) == 0) countEmptyFields(scan);
  closeSlot(kPictureSlot);
  // values is padded with 0 up to `expected`, matching the colour 0 the player draws for missing
  // pixels.
  if (values != nullptr) values->resize(static_cast<std::size_t>(scan.expected), 0);
  return scan;
}

// Fields count from 1 in row order. With width 10, field 23 is row 3, column 3. A width of 0 or
// less gives 0.
int64_t rowOfField(int64_t field, int32_t width) { return width > 0 ? (field - 1) / width + 1 : 0; }

int64_t columnOfField(int64_t field, int32_t width) {
  return width > 0 ? (field - 1) % width + 1 : 0;
}

}  // namespace quillon::tool
