// File slots of the record reader: opening, closing, and finding story paths
// on the host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/record_reader.h"
#include "scratch_folder.h"
#include "support/child_process.h"

namespace quillon {
namespace {

using namespace std::string_literals;
using testing::ScratchFolder;

// These are the codes the slot calls return. 1 is for a slot outside 1 to 255 or one already in
// use, and 2 is for a path that gives no readable file.
constexpr int32_t kIllegal = 1;
constexpr int32_t kNotFound = 2;

class RecordSlotsTest : public ::testing::Test {
 protected:
  void TearDown() override { closeAllSlots(); }
  ScratchFolder scratch_;
};

TEST_F(RecordSlotsTest, OpenReportsBadSlotsAndUnopenableFiles) {
  const std::string good = scratch_.write("good.txt", "first,second\n").string();
  const std::string folder = scratch_.makeFolder("folder").string();
  struct Case {
    const char* name;
    std::string path;
    int32_t slot;
    int32_t expected;
  };
  // A directory, the root, an empty path and a path with a NUL all count as not found, not as
  // illegal.
  const std::vector<Case> cases = {
      {"first slot", good, 1, 0},
      {"last slot", good, 255, 0},
      {"slot 0", good, 0, kIllegal},
      {"slot 256", good, 256, kIllegal},
      {"negative slot", good, -1, kIllegal},
      {"missing file", (scratch_.path() / "missing.txt").string(), 4, kNotFound},
      {"missing folder", (scratch_.path() / "nowhere" / "x.txt").string(), 4, kNotFound},
      {"a file used as a folder", good + "/x.txt", 4, kNotFound},
      {"directory", folder, 4, kNotFound},
      {"directory with a trailing separator", folder + "\\", 4, kNotFound},
      {"root directory", "\\", 4, kNotFound},
      {"empty path", "", 4, kNotFound},
      // A NUL would otherwise cut the path to the name of another file.
      {"path with a NUL", good + "\0.other"s, 4, kNotFound},
      {"bad slot wins over a bad path", "", 0, kIllegal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(openForInput(scratch_.root(), c.path, c.slot), c.expected);
    // Only slots inside the range are read back and closed, since reading or closing an
    // out-of-range slot does nothing useful.
    if (c.slot >= kFirstSlot && c.slot <= kLastSlot) {
      if (c.expected == 0) {
        EXPECT_EQ(readString(c.slot), "first");
      } else {
        // A failed open leaves the slot free.
        EXPECT_EQ(readString(c.slot), "");
        // Opening the good file on the same slot proves the failed open left it free.
        EXPECT_EQ(openForInput(scratch_.root(), good, c.slot), 0);
      }
      EXPECT_EQ(closeSlot(c.slot), 0);
    }
  }
}

// The second open on slot 2 fails and must not move the first file's read position, so the reads
// go on with 2 and 3.
TEST_F(RecordSlotsTest, OpeningABusySlotFailsAndKeepsTheOpenFile) {
  const std::string one = scratch_.write("one.txt", "1,2,3").string();
  const std::string other = scratch_.write("other.txt", "9").string();
  ASSERT_EQ(openForInput(scratch_.root(), one, 2), 0);
  EXPECT_EQ(readInteger(2), 1);
  EXPECT_EQ(openForInput(scratch_.root(), other, 2), kIllegal);
  EXPECT_EQ(readInteger(2), 2);
  EXPECT_EQ(readInteger(2), 3);
}

// A FIFO would block an ordinary open until a writer came; the child is
// killed after the time limit if it does.
TEST_F(RecordSlotsTest, AFifoIsNotAFileAndDoesNotBlock) {
  const std::string fifo = (scratch_.path() / "pipe").string();
  // Hosts where makeFifo fails skip the test.
  if (!makeFifo(fifo)) GTEST_SKIP() << "this host has no FIFOs";
  // The open runs in a child so that a blocking open can be cut off by the time limit. The return
  // code travels out as the exit status, and std::_Exit skips the child's exit handlers.
  const ChildResult result = runInChild([&] { std::_Exit(openForInput(scratch_.root(), fifo, 1)); },
                                        std::chrono::milliseconds(10000));
  EXPECT_FALSE(result.timedOut) << ::testing::PrintToString(result);
  EXPECT_TRUE(result.exited) << ::testing::PrintToString(result);
  EXPECT_EQ(result.exitStatus, kNotFound);
}

// Closing free slot 3 twice returns 0 each time and leaves slot 1 where it was.
TEST_F(RecordSlotsTest, ClosingAFreeSlotIsHarmless) {
  const std::string path = scratch_.write("data.txt", "a,b,c").string();
  ASSERT_EQ(openForInput(scratch_.root(), path, 1), 0);
  EXPECT_EQ(readString(1), "a");
  EXPECT_EQ(closeSlot(3), 0);
  EXPECT_EQ(closeSlot(3), 0);
  EXPECT_EQ(readString(1), "b");
  EXPECT_EQ(openForInput(scratch_.root(), path, 3), 0);
  EXPECT_EQ(readString(3), "a");
}

TEST_F(RecordSlotsTest, ClosingOutsideTheSlotRangeIsIllegal) {
  for (int32_t slot : {0, -1, 256, 1000}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(closeSlot(slot), kIllegal);
  }
}

// Free slots and slots out of range alike read as empty strings and zero, and count as at the end.
TEST_F(RecordSlotsTest, ReadingAFreeOrInvalidSlotGivesEmptyAndZero) {
  for (int32_t slot : {1, 3, 255, 0, 256, -7}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(readString(slot), "");
    EXPECT_EQ(readInteger(slot), 0);
    EXPECT_TRUE(slotAtEnd(slot));
  }
}

// Slot 3 reads 2, then 2 cut at the blank, then -1, then 0 for the empty field after the last
// comma. The reads on slot 1 interleave without disturbing it.
TEST_F(RecordSlotsTest, SlotsReadIndependently) {
  const std::string page = scratch_.write("page.txt", "title,1\r\nline").string();
  const std::string picture = scratch_.write("picture.txt", "2,2 -1,").string();
  ASSERT_EQ(openForInput(scratch_.root(), page, 1), 0);
  ASSERT_EQ(openForInput(scratch_.root(), picture, 3), 0);
  // The blank after the second 2 is followed up on slot 3 only.
  EXPECT_EQ(readInteger(3), 2);
  EXPECT_EQ(readInteger(3), 2);
  EXPECT_EQ(readString(1), "title");
  EXPECT_EQ(readInteger(3), -1);
  EXPECT_EQ(readInteger(1), 1);
  EXPECT_EQ(readInteger(3), 0);
  EXPECT_EQ(readString(1), "line");
}

TEST_F(RecordSlotsTest, ReopeningAClosedSlotStartsAtTheFirstField) {
  const std::string path = scratch_.write("data.txt", "a\rb,c").string();
  ASSERT_EQ(openForInput(scratch_.root(), path, 5), 0);
  EXPECT_EQ(readString(5), "a");  // leaves "b" in the put-back store
  // Closing drops the put-back "b", so the reopened file starts again at "a".
  EXPECT_EQ(closeSlot(5), 0);
  ASSERT_EQ(openForInput(scratch_.root(), path, 5), 0);
  EXPECT_EQ(readString(5), "a");
  EXPECT_EQ(readString(5), "b");
}

TEST_F(RecordSlotsTest, CloseAllSlotsFreesEverySlot) {
  const std::string path = scratch_.write("data.txt", "x").string();
  for (int32_t slot : {1, 3, 255}) ASSERT_EQ(openForInput(scratch_.root(), path, slot), 0);
  // After closeAllSlots every slot reads empty and can be opened again.
  closeAllSlots();
  for (int32_t slot : {1, 3, 255}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(readString(slot), "");
    EXPECT_EQ(openForInput(scratch_.root(), path, slot), 0);
    EXPECT_EQ(readString(slot), "x");
  }
}

TEST_F(RecordSlotsTest, StoryPathsUseEitherSeparatorAndIgnoreLetterCase) {
  scratch_.write("story/intro.txt", "lower");
  scratch_.write("Story/Intro.txt", "upper");
  scratch_.write("story/Notes/Page.MEM", "nested");
  scratch_.write("mixed/Name.txt", "capital");
  scratch_.write("mixed/name.txt", "small");
  scratch_.write("pages/L007_000.mem", "seven");
  // Where a folder can't hold two names that differ only in case, the
  // second write went to the first file.
  if (std::ifstream(scratch_.path() / "mixed" / "Name.txt").get() != 'c') {
    // Without a case-sensitive folder the lookup rules below can't be told apart, so the test is
    // skipped.
    GTEST_SKIP() << "the temporary folder's file system is not case-sensitive";
  }
  struct Case {
    const char* path;
    int32_t expected;
    const char* firstField;
  };
  const std::vector<Case> cases = {
      {"story\\intro.txt", 0, "lower"},
      {"story/intro.txt", 0, "lower"},
      {"Story\\Intro.txt", 0, "upper"},
      {"pages\\L007_000.mem", 0, "seven"},
      {"PAGES\\l007_000.MEM", 0, "seven"},
      {"./pages/../PAGES\\L007_000.mem", 0, "seven"},
      // No exact match: of the names that differ only in case, the first in
      // byte order ("Story" before "story", "Name" before "name").
      {"STORY\\INTRO.TXT", 0, "upper"},
      {"mixed\\NAME.TXT", 0, "capital"},
      // An exact component wins even where another matches ignoring case.
      {"story\\INTRO.txt", 0, "lower"},
      {"mixed/name.txt", 0, "small"},
      {"story\\NOTES\\page.mem", 0, "nested"},
      {"story\\missing.txt", kNotFound, ""},
      {"STORY", kNotFound, ""},
      {"pages\\L007_000.mem\\", kNotFound, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Every case uses slot 1. A failed open leaves it free, so it reads "" and closing it still
    // returns 0.
    EXPECT_EQ(openForInput(scratch_.root(), c.path, 1), c.expected);
    EXPECT_EQ(readString(1), c.firstField);
    EXPECT_EQ(closeSlot(1), 0);
  }
}

}  // namespace
}  // namespace quillon
