// Findings about one page file's text: lines that do not fit the screen,
// control bytes, keys and labels that cannot work.
#include "story_analysis/page_text_checks.h"

#include <string>

#include "display/text_console.h"
#include "player/screen_text.h"
#include "player/story_screen.h"
#include "player/story_state.h"
#include "story_analysis/key_notation.h"
#include "story_analysis/shown_text.h"

namespace quillon::tool {
namespace {

// These turn the byte constants into chars so that std::string::find can look for them in titles,
// text lines and labels.
constexpr char kBell = static_cast<char>(kBellByte);
constexpr char kBackspace = static_cast<char>(kBackspaceByte);
constexpr char kTab = static_cast<char>(kTabByte);

// Where a centred line of `length` characters lands on `row`, as the player
// prints it: from its centring column when that is 1 or more; otherwise from
// column 40, where the band left the cursor, wrapping 40 cells a row.
std::string placement(int32_t row, std::size_t length) {
  // centringColumn drops below 1 when the text is wider than the screen can centre, and that
  // chooses between the two descriptions below.
  const int32_t column = centringColumn(length);
  // The band is centred like the text.
  const int32_t bandFirstColumn = centringColumn(static_cast<std::size_t>(kBandWidth));
  // The band runs kBandWidth cells from its centring column, so both its ends can be named in the
  // message.
  const int32_t bandLastColumn = bandFirstColumn + kBandWidth - 1;
  if (column >= 1) {
    return "the player prints it in columns " + std::to_string(column) + " to " +
           std::to_string(column + static_cast<int32_t>(length) - 1) + " of row " +
           std::to_string(row) + ", beyond the cleared band of columns " +
           std::to_string(bandFirstColumn) + " to " + std::to_string(bandLastColumn);
  }
  // The first character takes column 40 of `row`, and the remaining length - 1 wrap kTextColumns
  // to a row. For example, 60 characters on row 5 give rest 59, then (59 + 39) / 40 = 2, so
  // lastRow is 7 and the message says "rows 6 to 7".
  const auto rest = static_cast<int64_t>(length) - 1;
  const int64_t lastRow = row + (rest + kTextColumns - 1) / kTextColumns;
  std::string text = "the player prints it from column 40 of row " + std::to_string(row) +
                     " and wraps it into row" + (lastRow > row + 1 ? "s " : " ") +
                     std::to_string(row + 1) +
                     (lastRow > row + 1 ? " to " + std::to_string(lastRow) : "");
  // Each row beyond kTextRows scrolls the screen up by one. If lastRow is 27, the message says the
  // screen scrolls up by 2 rows.
  if (lastRow > kTextRows) {
    text += "; going past row 25 scrolls the whole screen up by " +
            std::to_string(lastRow - kTextRows) + " row" + (lastRow - kTextRows > 1 ? "s" : "");
  }
  return text;
}

// PageTextChecker binds one page file to the caller's findings vector and appends a Warning for
// each problem it finds. It holds references, so the file and the vector must outlive run().
class PageTextChecker {
 public:
  PageTextChecker(int32_t page, const PageFile& file, std::vector<Finding>& findings)
      : page_(page), file_(file), findings_(findings) {}

  void run() {
    const PageFields& fields = file_.fields;
    checkCentred("title", kTitleField, kTitleRow, fields.NM, "title-too-long");
    checkControlBytes("the title", kTitleField, fields.NM);
    for (int32_t L = 1; L <= kTextLineCount; ++L) {
      // L counts from 1 while `lines` counts from 0. Line L lands on screen row kFirstTextRow + L
      // - 1.
      const std::string& line = file_.lines[static_cast<std::size_t>(L - 1)];
      const std::string name = "text line " + std::to_string(L);
      checkCentred(name, textLineField(L), kFirstTextRow + L - 1, line, "text-too-long");
      checkControlBytes(name, textLineField(L), line);
    }
    for (int32_t T = 1; T <= kChoiceCount; ++T) checkChoice(T);
    checkExtraFields();
  }

 private:
  // Every finding made here is a Warning carrying this file's name and page; the last two members
  // are left empty.
  void add(std::string kind, int32_t field, std::string message) {
    findings_.push_back(
        {Severity::Warning, std::move(kind), file_.file, field, page_, std::move(message), {}, {}});
  }

  void checkCentred(const std::string& name, int32_t field, int32_t row, const std::string& text,
                    const char* kind) {
    // Text of up to kBandWidth characters fits its band and adds nothing. Only longer text gets a
    // finding and a description of where it lands.
    if (text.size() <= static_cast<std::size_t>(kBandWidth)) return;
    add(kind, field,
        name + " has " + std::to_string(text.size()) + " characters, more than the " +
            std::to_string(kBandWidth) + " of its band: " + placement(row, text.size()));
  }

  void checkControlBytes(const std::string& name, int32_t field, const std::string& text) {
    // Each control byte is reported at most once per field, however often it appears in it.
    if (text.find(kBell) != std::string::npos) {
      add("control-byte", field,
          name +
              " holds byte 7: the player beeps each time it is printed, and the byte takes "
              "no cell");
    }
    if (text.find(kBackspace) != std::string::npos) {
      add("control-byte", field,
          name +
              " holds byte 8 (backspace): the player moves the cursor back over the "
              "character before it");
    }
    if (text.find(kTab) != std::string::npos) {
      add("control-byte", field,
          name +
              " holds a tab: the player prints blanks up to the next tab stop (columns 9, "
              "17, 25, 33), so the line is wider than its length says");
    }
  }

  void checkChoice(int32_t T) {
    const auto choice = static_cast<std::size_t>(T);
    // DAS and DDAS are indexed by T itself, not T - 1, so entries 1 to kChoiceCount are the ones
    // checked.
    const std::string& key = file_.fields.DAS[choice];
    const std::string& label = file_.fields.DDAS[choice];
    // A label with no key gets this finding and nothing else. The return skips the key check and
    // the control-byte check of the label.
    if (key.empty() && !label.empty()) {
      add("empty-key", keyField(T),
          "choice " + std::to_string(T) + " has the label " + quotedText(label) +
              " but no key: when it is offered the menu line shows " + quotedText(">" + label) +
              ", and no key selects it");
      return;
    }
    // This is a non-empty key that keyCodeOfKeyString maps to no key code. An empty key with an
    // empty label gets no finding here.
    if (!key.empty() && !keyCodeOfKeyString(key)) {
      std::string why = "no key press gives a key string of " + std::to_string(key.size()) +
                        " characters, so the choice is never taken";
      // A trailing blank or tab is the usual cause, so the message adds a hint on how to fix it.
      if (key.back() == ' ' || key.back() == '\t') {
        why += " (blanks after a field are kept: remove the blank after the key)";
      }
      add("unusable-key", keyField(T),
          "choice " + std::to_string(T) + " has the key " + quotedText(key) + ": " + why);
    }
    // This is also reached when both key and label are empty, and an empty label finds nothing.
    checkControlBytes("the label of choice " + std::to_string(T), labelField(T), label);
  }

  // A comma in an unquoted title, label or text line ends the field, so
  // everything after it moves one field on and the last fields spill over.
  void checkExtraFields() {
    // extraFields of zero means the file ended at its last page field, so there is nothing to
    // report.
    if (file_.extraFields == 0) return;
    // The finding is placed at field kPageFieldCount + 1, the first field the player never reads.
    add("extra-page-fields", kPageFieldCount + 1,
        "the page file has " + std::to_string(file_.extraFields) +
            (file_.extraFields == 1 ? " more field" : " more fields") + " after field 25, from " +
            quotedText(file_.firstExtra) +
            ": the player never reads them. A comma ends a field unless the field is in double "
            "quotes, so every field after such a comma is read one place later");
  }

  int32_t page_;
  const PageFile& file_;
  std::vector<Finding>& findings_;
};

}  // namespace

void addPageTextFindings(int32_t page, const PageFile& file, std::vector<Finding>& findings) {
  // A temporary checker is made for a single run. All its output goes into `findings`.
  PageTextChecker(page, file, findings).run();
}

}  // namespace quillon::tool
