// Where each field lies in its file: the offsets the field observer is told,
// which tools turn into the line and column of a field.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/record_reader.h"
#include "scratch_folder.h"

namespace quillon {
namespace {

using testing::ScratchFolder;
using Span = std::pair<uint64_t, uint64_t>;

constexpr int32_t kSlot = 2;

struct OffsetCase {
  const char* name;
  std::string fileText;
  std::string kinds;  // one letter per read: s readString, i readInteger
  std::vector<Span> spans;
};

void record(void* context, int32_t slot, uint64_t start, uint64_t end) {
  if (slot == kSlot) static_cast<std::vector<Span>*>(context)->emplace_back(start, end);
}

class RecordOffsetsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    setFieldObserver(nullptr, nullptr);
    closeAllSlots();
  }
  ScratchFolder scratch_;
};

// Every span runs from where the reader starts (blanks it skips included) to
// after the separator the field consumed; a character put back belongs to
// the next field, and a CR LF counts as the two bytes it is in the file.
TEST_F(RecordOffsetsTest, EachFieldSpansFromItsBlanksToAfterItsSeparator) {
  const std::vector<OffsetCase> cases = {
      {"CommasAndLines", "ab,cd\nef\n", "sss", {{0, 3}, {3, 6}, {6, 9}}},
      {"BlanksBeforeAndAfter", "  ab  ,  cd\n", "ss", {{0, 7}, {7, 12}}},
      {"TextAfterAClosingQuoteIsPutBack", "\"ab\"cd,e\n", "sss", {{0, 4}, {4, 7}, {7, 9}}},
      {"WindowsLineEnds", "a\r\nb\r\nc", "sss", {{0, 3}, {3, 6}, {6, 7}}},
      {"ALoneCarriageReturnBeforeAnother", "a\r\rb", "sss", {{0, 2}, {2, 3}, {3, 4}}},
      {"ANumericFieldEndsAtABlank", "1 2,3\n", "iii", {{0, 2}, {2, 4}, {4, 6}}},
      {"PlainIntegersOfAPicture", "12,-1\n7\n", "iii", {{0, 3}, {3, 6}, {6, 8}}},
      {"PastTheEnd", "a", "ss", {{0, 1}, {1, 1}}},
  };
  for (const OffsetCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = scratch_.write("offsets.txt", c.fileText);
    ASSERT_EQ(openForInput(scratch_.root(), path.string(), kSlot), 0);
    std::vector<Span> spans;
    setFieldObserver(record, &spans);
    for (const char kind : c.kinds) {
      if (kind == 's') {
        readString(kSlot);
      } else {
        readInteger(kSlot);
      }
    }
    setFieldObserver(nullptr, nullptr);
    EXPECT_EQ(spans, c.spans);
    EXPECT_EQ(slotOffset(kSlot), spans.back().second);
    closeSlot(kSlot);
  }
}

// The buffer holds 8192 bytes: a CR LF split across two loads is still one
// line end of two bytes, and the offsets go on counting past the first load.
TEST_F(RecordOffsetsTest, OffsetsCountOnAcrossTheBuffer) {
  const std::string first = std::string(4095, 'x') + "," + std::string(4095, 'y');
  const auto path = scratch_.write("long.txt", first + "\r\nab,c");
  ASSERT_EQ(openForInput(scratch_.root(), path.string(), kSlot), 0);
  std::vector<Span> spans;
  setFieldObserver(record, &spans);
  for (int i = 0; i < 4; ++i) readString(kSlot);
  EXPECT_EQ(spans, (std::vector<Span>{{0, 4096}, {4096, 8193}, {8193, 8196}, {8196, 8197}}));
}

TEST_F(RecordOffsetsTest, AFreeSlotIsAtOffsetZero) { EXPECT_EQ(slotOffset(kSlot), 0u); }

}  // namespace
}  // namespace quillon
