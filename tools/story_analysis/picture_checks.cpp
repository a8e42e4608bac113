// Findings about pictures: files that cannot be opened, sizes that differ
// from what the author wrote, values the player cannot draw as written.
#include "story_analysis/picture_checks.h"

#include <array>
#include <set>
#include <string>
#include <tuple>

#include "data/draw_page_picture.h"
#include "data/picture.h"
#include "data/tile_background.h"
#include "display/framebuffer.h"
#include "display/letter_case.h"
#include "story_analysis/page_source_checks.h"
#include "story_analysis/picture_scan.h"
#include "story_analysis/shown_text.h"
#include "story_analysis/text_encoding.h"

namespace quillon::tool {
namespace {

// This mask keeps the low 8 bits of an out-of-range value, which is the colour the message says
// the player draws.
constexpr uint32_t kColourMask = 0xFF;

std::string size(int64_t width, int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// A name shorter than the ending cannot end with it. Otherwise only its tail is compared, ignoring
// ASCII case.
bool endsWithIgnoringCase(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  return equalIgnoringAsciiCase(name.substr(name.size() - ending.size()), ending);
}

// One checker serves the background and all the pages, so scanned_ can skip a file already scanned
// at the same size.
class PictureChecker {
 public:
  PictureChecker(Story& story, std::vector<Finding>& findings)
      : story_(story), findings_(findings) {}

  void checkBackground() {
    const std::string path = picturePath(kBackgroundName);
    // If the background cannot be opened, nothing is reported here and the file is not scanned.
    if (story_.openError(path) != 0) return;  // a flow finding: nothing starts
    scanFile(path, kBackgroundTileSize, kBackgroundTileSize, "the background tile");
  }

  void checkPage(int32_t page, bool entered) {
    const PageFile& file = story_.pageFile(page);
    const PageFields& fields = file.fields;
    int32_t width = fields.XX;
    int32_t height = fields.YY;
    // The size starts from fields 2 and 3. applySizeFromName may then replace it with a size taken
    // from the picture's name.
    applySizeFromName(fields.F2, width, height);
    const std::string path = picturePath(fields.F2);
    const std::string shownPath = displayPath(path);
    const std::string here = "page " + std::to_string(page);

    // Any status other than Opened counts as missing. A page that is never entered gets a warning;
    // an entered page is skipped.
    if (const StoryPathStatus status = story_.openStatus(path); status != StoryPathStatus::Opened) {
      // An entered page ends the player there: a flow finding.
      if (!entered) {
        add(Severity::Warning, "missing-picture", file.file, kPictureField, page,
            "the picture " + shownPath + " " + cannotBeOpened(status) + "; " + here +
                " is never reached, but if it were, the player would stop there");
      }
      return;
    }
    // A difference here means the name overrode fields 2 and 3.
    if (width != fields.XX || height != fields.YY) {
      add(Severity::Warning, "size-from-name", file.file, kWidthField, page,
          "the picture name " + quotedText(fields.F2) + " gives the size " + size(width, height) +
              ", so the player ignores the width and height " + size(fields.XX, fields.YY) +
              " of fields 2 and 3");
    }
    // This runs before the size check, so a name with the wrong case is reported even when the
    // size is empty.
    checkNameCase(file, page, width, height);
    // A zero or negative size stops here, before the position check and the file scan.
    if (width <= 0 || height <= 0) {
      add(Severity::Warning, "empty-picture-size", file.file, kWidthField, page,
          "the picture is " + size(width, height) + ": the player draws none of it, and " + here +
              "'s map cell stays black");
      return;
    }
    checkPosition(file, page, width, height);
    scanFile(path, width, height, here + "'s picture");
  }

 private:
  void add(Severity severity, std::string kind, std::string file, int32_t field, int32_t page,
           std::string message) {
    findings_.push_back(
        {severity, std::move(kind), std::move(file), field, page, std::move(message), {}, {}});
  }

  // "tree3216.vis" looks sized but is not: only an upper-case ".VIS" counts.
  void checkNameCase(const PageFile& file, int32_t page, int32_t width, int32_t height) {
    const std::string& name = file.fields.F2;
    // Return unless the name has the sized length, does not already end exactly in
    // kSizedNameEnding, and ends in it ignoring case. For example, "tree3216.vis" passes on to the
    // check below.
    if (name.size() != kSizedNameLength || name.ends_with(kSizedNameEnding) ||
        !endsWithIgnoringCase(name, kSizedNameEnding)) {
      return;
    }
    // This rebuilds the name with the exact ending to learn the size the player would have taken
    // from it.
    std::string sized =
        name.substr(0, name.size() - kSizedNameEnding.size()) + std::string(kSizedNameEnding);
    int32_t namedWidth = width;
    int32_t namedHeight = height;
    applySizeFromName(sized, namedWidth, namedHeight);
    // No finding is made when the name would have given the same size anyway.
    if (namedWidth == width && namedHeight == height) return;
    add(Severity::Warning, "size-not-from-name", file.file, kPictureField, page,
        "the picture name " + quotedText(name) + " does not end in \".VIS\" (upper case), so " +
            "the player takes the size " + size(width, height) + " from fields 2 and 3, not the " +
            size(namedWidth, namedHeight) + " its name suggests");
  }

  void checkPosition(const PageFile& file, int32_t page, int32_t width, int32_t height) {
    // The picture is centred on XP, YP, with the half-size rounded down. For a width of 101, left
    // is XP - 50 and right is XP + 50. The arithmetic is done in int64_t so it cannot overflow.
    const int64_t left = int64_t{XP} - width / 2;
    const int64_t top = int64_t{YP} - height / 2;
    const int64_t right = left + width - 1;
    const int64_t bottom = top + height - 1;
    if (left >= 0 && top >= 0 && right < kScreenWidth && bottom < kScreenHeight) return;
    add(Severity::Warning, "picture-off-screen", file.file, kWidthField, page,
        "the " + size(width, height) + " picture is drawn at x " + std::to_string(left) + " to " +
            std::to_string(right) + ", y " + std::to_string(top) + " to " + std::to_string(bottom) +
            ": the player leaves out what lies outside the 320 x 200 "
            "screen");
  }

  void scanFile(const std::string& path, int32_t width, int32_t height, const std::string& user) {
    // Each file is scanned once per (path, width, height). The same file read at a different size
    // is scanned again, since its findings differ.
    if (!scanned_.insert({path, width, height}).second) return;
    std::vector<int32_t> values;
    std::vector<FieldSpan> spans;
    // values receives the first `expected` values, padded with 0. spans receives the byte range of
    // every field, so findings can point into the file.
    const PictureScan scan = scanPicture(story_.folder(), path, width, height, &values, &spans);
    const std::string bytes = readStoryBytes(story_.folder(), path);
    const std::string file = displayPath(path);
    const std::string read = " (read as " + user + ", " + size(width, height) + ")";
    const auto at = [&](int64_t field) { return fieldPosition(bytes, spans, field); };
    // Placed at the start of the field it names.
    const auto addAt = [&](const char* kind, int64_t field, std::string message) {
      // A picture file can serve several pages, so its findings carry kNoPage. The byte position
      // is set on the finding just pushed.
      add(Severity::Warning, kind, file, static_cast<int32_t>(field), kNoPage, std::move(message));
      findings_.back().position = at(field);
    };
    addEncodingFindings(file, bytes, kNoPage,
                        "the player reads it as part of the first value, which becomes 0; "
                        "save the file without it",
                        false, findings_);
    // Words are reported first. Only the numeric fields after the expected ones are counted back
    // to suggest a wrong size.
    const int64_t numericExtras = checkNonNumbers(bytes, spans, values, scan, read, addAt);
    // The first missing value is field present + 1, and that is where the finding is placed.
    if (scan.present < scan.expected) {
      addAt("short-picture", scan.present + 1,
            "has " + std::to_string(scan.present) + " values, fewer than " + size(width, height) +
                " = " + std::to_string(scan.expected) + ": the player draws the missing " +
                std::to_string(scan.expected - scan.present) + " pixels in colour 0" + read);
    }
    if (scan.outOfRange > 0) {
      // The value is cast to unsigned before masking, so 300 shows as colour 44 and -2 shows as
      // 254.
      const uint32_t shown = static_cast<uint32_t>(scan.firstOutOfRangeValue) & kColourMask;
      addAt("colour-out-of-range", scan.firstOutOfRangeField,
            "the value " + std::to_string(scan.firstOutOfRangeValue) + " at row " +
                std::to_string(rowOfField(scan.firstOutOfRangeField, width)) + ", column " +
                std::to_string(columnOfField(scan.firstOutOfRangeField, width)) +
                " is outside -1 to 255: the player draws colour " + std::to_string(shown) +
                " (its low 8 bits)" +
                (scan.outOfRange > 1
                     ? "; " + std::to_string(scan.outOfRange - 1) +
                           (scan.outOfRange == 2 ? " more value is" : " more values are") +
                           " out of range"
                     : "") +
                read);
    }
    // Only the first empty field is located; the others are only counted.
    if (scan.emptyFields > 0) {
      addAt("empty-picture-field", scan.firstEmptyField,
            "field " + std::to_string(scan.firstEmptyField) + " (row " +
                std::to_string(rowOfField(scan.firstEmptyField, width)) + ", column " +
                std::to_string(columnOfField(scan.firstEmptyField, width)) +
                ") is empty and the player draws it in colour 0; " +
                std::to_string(scan.emptyFields) +
                (scan.emptyFields == 1 ? " empty field" : " empty fields") +
                " in all (a comma at the end of a line adds an empty field and "
                "shifts every later pixel)" +
                read);
    }
    // Words and other stray text after the values are told above, as what
    // they are; only numbers there suggest a wrong size.
    if (numericExtras > 0) {
      // The finding is placed at the first field past the expected count, where the unread values
      // begin.
      addAt("extra-picture-values", scan.expected + 1,
            "has " + std::to_string(numericExtras) +
                (numericExtras == 1 ? " more value" : " more values") + " after its " +
                std::to_string(scan.expected) +
                ": the player never reads them; is the size right?" + read);
    }
  }

  // A field that is not written as a number: the player reads what strtod
  // or strtoul make of it, most often 0. The first among the values and the
  // first after them are told where they are, with how many more there are.
  // Returns how many of the fields after the values are numbers.
  template <typename AddAt>
  int64_t checkNonNumbers(const std::string& bytes, const std::vector<FieldSpan>& spans,
                          const std::vector<int32_t>& values, const PictureScan& scan,
                          const std::string& read, AddAt addAt) {
    int64_t numericExtras = 0;
    // Slot 0 covers fields within the expected count and slot 1 the fields after it. Each slot
    // keeps its own count, first field and message.
    std::array<int64_t, 2> counts{};  // among the values, after them
    std::array<std::string, 2> messages;
    std::array<int64_t, 2> firstFields{};
    for (std::size_t index = 0; index < spans.size(); ++index) {
      const auto field = static_cast<int64_t>(index) + 1;
      const std::string_view text = fieldSource(bytes, spans[index]);
      // A byte order mark at the start of field 1 is reported by the encoding check, so it is not
      // also called a non-number.
      if (field == 1 && text.starts_with(kByteOrderMark)) continue;  // told as the mark
      // Blank and empty fields are counted by the scan as empty fields, not as non-numbers.
      if (text.find_first_not_of(" \t") == std::string_view::npos) continue;
      const bool extra = field > scan.expected;
      if (writtenAsNumber(text)) {
        if (extra) ++numericExtras;
        continue;
      }
      const std::size_t which = extra ? 1 : 0;
      // Only the first non-number in each slot builds a message. Later ones only raise the count.
      if (counts[which]++ > 0) continue;
      firstFields[which] = field;
      messages[which] = extra ? quotedText(text) + " is not a number; it comes after the " +
                                    std::to_string(scan.expected) +
                                    " values, so the player never reads it"
                              : quotedText(text) + " is not a number: the player reads it as " +
                                    std::to_string(values[index]) + " for the pixel at row " +
                                    std::to_string(rowOfField(field, scan.width)) + ", column " +
                                    std::to_string(columnOfField(field, scan.width));
    }
    for (std::size_t which = 0; which < 2; ++which) {
      if (counts[which] == 0) continue;
      // The first field is named in the message, so `more` counts only the ones after it.
      const int64_t more = counts[which] - 1;
      addAt(
          "not-a-number", firstFields[which],
          messages[which] +
              (more > 0 ? "; " + std::to_string(more) +
                              (more == 1 ? " more field is" : " more fields are") + " not a number"
                        : "") +
              read);
    }
    return numericExtras;
  }

  Story& story_;
  std::vector<Finding>& findings_;
  // This holds the (path, width, height) triples already scanned by scanFile.
  std::set<std::tuple<std::string, int32_t, int32_t>> scanned_;
};

}  // namespace

void addPictureFindings(Story& story, const std::vector<int32_t>& pages,
                        const std::set<int32_t>& entered, std::vector<Finding>& findings) {
  // The background is checked first. After that, each page is checked, in the order given.
  PictureChecker checker(story, findings);
  checker.checkBackground();
  for (const int32_t page : pages) checker.checkPage(page, entered.contains(page));
}

}  // namespace quillon::tool
