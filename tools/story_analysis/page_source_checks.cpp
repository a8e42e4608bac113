// Findings about how a page file is written, line by line: a comma that
// splits a title, a label or a text line, a comma at the end of a line, text
// written in UTF-8 and a byte-order mark. The fields are where the player's
// own reader found them.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "story_analysis/page_source_checks.h"
#include "story_analysis/picture_scan.h"
#include "story_analysis/shown_text.h"
#include "story_analysis/text_encoding.h"

namespace quillon::tool {
namespace {

constexpr char kComma = ',';
constexpr char kQuote = '"';
constexpr std::string_view kLineEnds = "\r\n";

bool isBlankText(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view withoutTrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(" \t");
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// What a field is to the player, by its number.
std::string fieldRole(int64_t field) {
  if (field == kTitleField) return "the title";
  if (field == kWidthField) return "the picture width";
  if (field == kHeightField) return "the picture height";
  if (field == kPictureField) return "the picture name";
  if (field > kPageFieldCount) {
    return "field " + std::to_string(field) + ", which the player never reads";
  }
  if (field >= textLineField(1)) return "text line " + std::to_string(field - textLineField(0));
  const int64_t T = (field - keyField(1)) / 4 + 1;
  static constexpr const char* kParts[] = {"the key", "the target", "the condition", "the label"};
  return std::string(kParts[(field - keyField(1)) % 4]) + " of choice " + std::to_string(T);
}

// The usual layout: the title, width, height and picture name on line 1,
// one choice a line on lines 2 to 5, then one text line a line.
constexpr int64_t kTitleLine = 1;
constexpr int64_t kLastChoiceLine = 5;
constexpr std::size_t kChoiceLineFields = 4;  // key, target, condition, label

class PageSourceChecker {
 public:
  PageSourceChecker(int32_t page, const PageFile& file, std::vector<Finding>& findings)
      : page_(page), file_(file), bytes_(file.bytes), findings_(findings) {}

  void run() {
    checkCommas();
    addEncodingFindings(file_.file, bytes_, page_,
                        "the player shows it as " + quotedText(kByteOrderMark) +
                            " at the start of the title; save the file without it "
                            "(quillon-tool convert-utf8 removes it)",
                        true, findings_);
  }

 private:
  using Line = std::vector<FieldSpan>;

  void add(const char* kind, int64_t field, uint64_t offset, std::string message) {
    findings_.push_back({Severity::Warning,
                         kind,
                         file_.file,
                         field,
                         page_,
                         std::move(message),
                         {},
                         positionAt(bytes_, offset)});
  }

  std::size_t lineStart(uint64_t offset) const {
    if (offset == 0) return 0;
    const std::size_t end = bytes_.rfind('\n', offset - 1);
    return end == std::string_view::npos ? 0 : end + 1;
  }
  std::size_t lineEnd(uint64_t offset) const {
    const std::size_t end = bytes_.find_first_of(kLineEnds, offset);
    return end == std::string_view::npos ? bytes_.size() : end;
  }

  // The file's lines, each as the fields it holds when read as text.
  std::vector<Line> lines() const {
    std::vector<Line> result;
    for (const FieldSpan& span : file_.textSpans) {
      const auto line =
          static_cast<std::size_t>(positionAt(bytes_, fieldTextStart(bytes_, span)).line);
      if (result.size() < line) result.resize(line);
      result[line - 1].push_back(span);
    }
    return result;
  }

  bool isEmptyField(const FieldSpan& span) const { return isBlankText(fieldSource(bytes_, span)); }

  // Each line of the usual layout holds a known number of fields; a line
  // with more holds a comma that splits its title, label or text line (a
  // title's line must also lack the numbers that follow a title), and one
  // whose extra field is empty ends in a comma.
  void checkCommas() {
    const std::vector<Line> all = lines();
    if (all.size() < static_cast<std::size_t>(kLastChoiceLine)) return;
    for (int64_t number = kTitleLine; number <= kLastChoiceLine; ++number) {
      if (all[static_cast<std::size_t>(number - 1)].size() < kChoiceLineFields) return;
    }
    const int64_t lastTextLine = kLastChoiceLine + kTextLineCount;
    for (std::size_t index = 0; index < all.size() && index < lastTextLine; ++index) {
      const Line& line = all[index];
      const auto number = static_cast<int64_t>(index) + 1;
      const std::size_t expected = number <= kLastChoiceLine ? kChoiceLineFields : 1;
      if (line.size() <= expected) continue;
      if (line.size() == expected + 1 && isEmptyField(line.back())) {
        reportLineEndComma(line[expected - 1]);
        continue;
      }
      if (number == kTitleLine) {
        if (writtenAsNumber(fieldSource(bytes_, line[1]))) continue;
        // The title is everything before the width, height and picture name.
        reportSplit(line.front(), line[line.size() - kChoiceLineFields].end - 1);
      } else {
        const FieldSpan& first = line[expected - 1];
        reportSplit(first, lineEnd(first.end));
      }
    }
  }

  // The field the player reads that ends just after `comma`, or 0.
  int64_t fieldEndingAt(uint64_t comma) const {
    for (std::size_t index = 0; index < file_.spans.size(); ++index) {
      if (file_.spans[index].end == comma + 1) return static_cast<int64_t>(index) + 1;
    }
    return 0;
  }

  // What the player has in a field, as it shows or uses it.
  std::string fieldValue(int64_t field) const {
    const PageFields& fields = file_.fields;
    if (field == kTitleField) return fields.NM;
    if (field == kWidthField) return std::to_string(fields.XX);
    if (field == kHeightField) return std::to_string(fields.YY);
    if (field == kPictureField) return fields.F2;
    if (field >= textLineField(1) && field <= kPageFieldCount) {
      return file_.lines[static_cast<std::size_t>(field - textLineField(1))];
    }
    const auto T = static_cast<std::size_t>((field - keyField(1)) / 4 + 1);
    switch ((field - keyField(1)) % 4) {
      case 0:
        return fields.DAS[T];
      case 1:
        return std::to_string(fields.DAI[T]);
      case 2:
        return std::to_string(fields.DDAI[T]);
      default:
        return fields.DDAS[T];
    }
  }

  // "the player takes ... as text line 2 and ... as text line 3" for the
  // field that ends at the comma and the rest of its line.
  std::string whatThePlayerDoes(int64_t field, std::string_view rest) const {
    if (field >= kPageFieldCount + 1) {
      const std::string value(
          fieldSource(bytes_, file_.spans[static_cast<std::size_t>(field - 1)]));
      return "the comma splits the line: the player reads " + quotedText(value) + " and " +
             quotedText(rest) + " as fields " + std::to_string(field) + " and " +
             std::to_string(field + 1) + ", and never uses either";
    }
    return "the comma splits the line: the player takes " + quotedText(fieldValue(field)) + " as " +
           fieldRole(field) + " and " + quotedText(rest) + " as " + fieldRole(field + 1) +
           (field + 1 <= kPageFieldCount ? ", and every later field moves one place on" : "");
  }

  void reportLineEndComma(const FieldSpan& span) {
    const uint64_t comma = span.end - 1;
    const int64_t field = fieldEndingAt(comma);
    if (field == 0) return;
    add("comma-at-line-end", field, comma,
        "the comma at the end of the line adds an empty field: the player reads " +
            fieldRole(field + 1) + " as empty" +
            (field + 1 <= kPageFieldCount ? ", and every later field moves one place on" : "") +
            "; remove the comma" +
            quotingAdvice(span, comma + 1, ", or if it belongs to the text, write the line as: "));
  }

  // A comma that splits a line's last field; `end` is where the text that
  // belongs together ends.
  void reportSplit(const FieldSpan& span, uint64_t end) {
    const uint64_t comma = span.end - 1;
    const int64_t field = fieldEndingAt(comma);
    if (field == 0) return;
    const std::string_view rest =
        withoutTrailingBlanks(fieldSource(bytes_, {span.end, std::max<uint64_t>(span.end, end)}));
    add("comma-splits-field", field, comma,
        whatThePlayerDoes(field, rest) +
            quotingAdvice(span, end, "; to keep the comma, write the line as: "));
  }

  // The advice followed by the line with the field's text quoted up to
  // `end`, when it can be quoted.
  std::string quotingAdvice(const FieldSpan& span, uint64_t end, const char* advice) const {
    const uint64_t first = fieldTextStart(bytes_, span);
    const std::string_view text = withoutTrailingBlanks(bytes_.substr(first, end - first));
    if (text.find(kQuote) != std::string_view::npos) {
      return "; a quoted field cannot hold a double quote, so reword the text to do without the "
             "comma";
    }
    const std::size_t start = lineStart(first);
    std::string line(bytes_.substr(start, first - start));
    line += kQuote;
    line += text;
    line += kQuote;
    line += withoutTrailingBlanks(bytes_.substr(end, lineEnd(end) - end));
    return advice + shownText(line);
  }

  int32_t page_;
  const PageFile& file_;
  std::string_view bytes_;
  std::vector<Finding>& findings_;
};

}  // namespace

void addPageSourceFindings(int32_t page, const PageFile& file, std::vector<Finding>& findings) {
  PageSourceChecker(page, file, findings).run();
}

void addEncodingFindings(const std::string& file, std::string_view bytes, int32_t page,
                         const std::string& markShownWhere, bool text,
                         std::vector<Finding>& findings) {
  const auto add = [&](const char* kind, uint64_t offset, std::string message) {
    findings.push_back({Severity::Warning,
                        kind,
                        file,
                        0,
                        page,
                        std::move(message),
                        {},
                        positionAt(bytes, offset)});
  };
  std::size_t start = 0;
  if (bytes.starts_with(kByteOrderMark)) {
    add("byte-order-mark", 0,
        "the file starts with a UTF-8 byte-order mark (bytes EF BB BF): " + markShownWhere);
    start = kByteOrderMark.size();
  }
  // One finding for each line that holds UTF-8, at its first sequence.
  while (text && start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    for (std::size_t at = 0; at < line.size(); ++at) {
      if (utf8SequenceAt(line, at).length == 0) continue;
      add("utf8-text", start + at,
          "this line is written in UTF-8: the player shows \"" + std::string(line) + "\" as " +
              quotedText(line) +
              "; save the file in code page 437 (quillon-tool convert-utf8 converts it)");
      break;
    }
    start = end + 1;
  }
}

}  // namespace quillon::tool
