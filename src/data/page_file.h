#pragma once
// Page files: their names, their 25 fields and the trailing-quote rule.
#include <array>
#include <cstdint>
#include <string>

#include "data/host_file.h"
#include "errors/step_result.h"

namespace quillon {

inline constexpr int32_t kPageFileSlot = 1;
inline constexpr int kChoiceCount = 4;
inline constexpr int kTextLineCount = 5;

// Field numbers of a page file, counted from 1: title, picture width, height
// and name, the four choices' key, target, condition and label, then the
// text lines. loadPageFile reads fields 1 to 20 in this order; the story
// screen reads the text lines.
inline constexpr int32_t kTitleField = 1;
inline constexpr int32_t kWidthField = 2;
inline constexpr int32_t kHeightField = 3;
inline constexpr int32_t kPictureField = 4;
constexpr int32_t keyField(int32_t T) { return 5 + 4 * (T - 1); }
constexpr int32_t targetField(int32_t T) { return 6 + 4 * (T - 1); }
constexpr int32_t conditionField(int32_t T) { return 7 + 4 * (T - 1); }
constexpr int32_t labelField(int32_t T) { return 8 + 4 * (T - 1); }
constexpr int32_t textLineField(int32_t L) { return labelField(kChoiceCount) + L; }
inline constexpr int32_t kPageFieldCount = textLineField(kTextLineCount);

// The current page's fields, overwritten at every page entry. Arrays are
// indexed by choice number 1..4 (index 0 unused).
struct PageFields {
  std::string NM;                                    // title
  int32_t XX = 0;                                    // picture width from the page file
  int32_t YY = 0;                                    // picture height from the page file
  std::string F2;                                    // picture file name
  std::array<std::string, kChoiceCount + 1> DAS{};   // keys
  std::array<int32_t, kChoiceCount + 1> DAI{};       // targets
  std::array<int32_t, kChoiceCount + 1> DDAI{};      // conditions
  std::array<std::string, kChoiceCount + 1> DDAS{};  // labels
};

// Pages 0 to 999 have page files of their own; every other number shares
// the file of one of them (page 1000 reads page 0's).
inline constexpr int32_t kLastPageWithOwnFile = 999;

// "L" + last three characters of (page + 1000) + "_" + same of (book + 1000) + ".mem";
// the sum wraps as 32-bit two's complement.
std::string pageFileName(int32_t page, int32_t book);
// "pages\" + pageFileName.
std::string pageFilePath(int32_t page, int32_t book);
// Removes one trailing double quote, if the last byte is one.
void removeTrailingQuote(std::string& text);
// Closes and opens slot 1 on the page file in the story folder, reads fields
// 1 to 20 into `fields` and leaves the file open before field 21. A failure
// of the close or the open is returned, and nothing is read.
StepResult loadPageFile(const StoryRoot& folder, int32_t PL, int32_t BK, PageFields& fields);

}  // namespace quillon
