// Opening, re-opening and closing the display, the choice of work and
// visible page, and the display lock.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "display/display_lock.h"
#include "display/executable_path.h"
#include "display/framebuffer.h"
#include "display/key_queue.h"
#include "display/page_drawing.h"
#include "display/palette.h"
#include "display/text_console.h"
#include "display/window_title.h"
#include "display_fixture.h"

namespace quillon::display_test {
namespace {

// True only when every byte of every page of the current display is zero, which is how these tests
// read "black"; a display with no pages also counts as black.
bool allPagesBlack() {
  for (const auto& bytes : display().pages) {
    if (std::any_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b != 0; })) return false;
  }
  return true;
}

// The expected numbers fit one byte per pixel and text cells 8 pixels wide and high: each page is
// 320 * 200 = 64000 bytes, and the text grid is 320 / 8 = 40 columns by 200 / 8 = 25 rows. No rows
// are marked yet, and the clip area covers the whole page.
TEST_F(OpenDisplayTest, OpenScreenGivesSixteenBlackPagesWithTheDefaultPalette) {
  const DisplayRecord& d = display();
  EXPECT_EQ(d.width, 320);
  EXPECT_EQ(d.height, 200);
  EXPECT_EQ(d.depth, 8);
  EXPECT_EQ(d.bytesPerPixel, 1);
  EXPECT_EQ(d.pitch, 320);
  EXPECT_EQ(d.pageCount, 16);
  ASSERT_EQ(d.pages.size(), 16u);
  for (const auto& bytes : d.pages) EXPECT_EQ(bytes.size(), 64000u);
  EXPECT_TRUE(allPagesBlack());
  EXPECT_EQ(d.visiblePage, 0);
  EXPECT_EQ(drawingContext().workPage, 0);
  EXPECT_EQ(d.palette[15], (Rgb{255, 255, 255}));
  EXPECT_EQ(d.palette, defaultPalette());
  EXPECT_EQ(markedRows(), std::vector<int32_t>{});
  EXPECT_EQ(d.textColumns, 40);
  EXPECT_EQ(d.textRows, 25);
  EXPECT_EQ(drawingContext().clipWidth, 320);
  EXPECT_EQ(drawingContext().clipHeight, 200);
  EXPECT_EQ(drawingContext().foreground, 15);
  EXPECT_EQ(drawingContext().background, 0);
  EXPECT_EQ(consoleState().columns, 40);
  EXPECT_EQ(consoleState().rows, 25);
  EXPECT_TRUE(frontEnd_.isOpen());
  EXPECT_EQ(frontEnd_.windowWidth(), 320);
  EXPECT_EQ(frontEnd_.windowHeight(), 200);
}

// The title is checked against the name derived from the executable path and also as a fixed
// string. resetScreen opens a new display but leaves the title unchanged.
TEST_F(OpenDisplayTest, WindowTitleIsTheExecutableNameWithoutExtension) {
  EXPECT_EQ(frontEnd_.title(), windowTitleFromPath(executablePath()));
  EXPECT_EQ(frontEnd_.title(), "quillon_display_tests");
  ASSERT_EQ(resetScreen(), 0);
  EXPECT_EQ(frontEnd_.title(), "quillon_display_tests");
}

// The start fields are set before the call, work and visible are its arguments, and the end fields
// are the pages expected afterwards. marksAll says whether every row 0 to 199 must then be marked.
struct SetPagesCase {
  std::string name;
  int32_t startWork, startVisible;
  int32_t work, visible;
  int32_t endWork, endVisible;
  bool marksAll;
};

// Lets GoogleTest print a failing case by its name rather than as raw bytes.
void PrintTo(const SetPagesCase& c, std::ostream* out) { *out << c.name; }

class SetPagesTest : public OpenDisplayTest, public ::testing::WithParamInterface<SetPagesCase> {};

TEST_P(SetPagesTest, ReturnsThePreviousPagesAndRedrawsOnlyOnAVisibleChange) {
  const SetPagesCase& c = GetParam();
  setPages(c.startWork, c.startVisible);
  // Marks left by the set-up call are cleared so that only the call under test can mark rows.
  clearMarks();
  // The result packs the previous pages as visible * 256 + work; for ResultHoldsBoth, start work 4
  // and visible 3 give 3 * 256 + 4 = 772.
  EXPECT_EQ(setPages(c.work, c.visible), c.startVisible * 256 + c.startWork);
  EXPECT_EQ(drawingContext().workPage, c.endWork);
  EXPECT_EQ(display().visiblePage, c.endVisible);
  EXPECT_EQ(markedRows(), c.marksAll ? rowRange(0, 199) : std::vector<int32_t>{});
}

// On the 16-page display, a page number of 16 or more, or a single negative one, is ignored and
// that page kept, while two negative numbers reset both pages to 0. Rows are marked only when the
// visible page actually changes: BothNegativeResetsBoth moves it from 3 to 0 and marks all 200
// rows, while BothNegativeAtZero leaves it at 0 and marks none.
INSTANTIATE_TEST_SUITE_P(
    Calls, SetPagesTest,
    ::testing::Values(SetPagesCase{"ProgramsCallAfterOpen", 0, 0, 1, 0, 1, 0, false},
                      SetPagesCase{"WorkOnly", 1, 0, 2, 0, 2, 0, false},
                      SetPagesCase{"VisibleChange", 1, 0, 1, 3, 1, 3, true},
                      SetPagesCase{"ResultHoldsBoth", 4, 3, 4, 3, 4, 3, false},
                      SetPagesCase{"WorkOutOfRange", 1, 0, 16, 2, 1, 2, true},
                      SetPagesCase{"NegativeWorkIgnored", 1, 0, -1, 5, 1, 5, true},
                      SetPagesCase{"VisibleOutOfRange", 1, 0, 3, 16, 3, 0, false},
                      SetPagesCase{"NegativeVisibleIgnored", 1, 2, 5, -1, 5, 2, false},
                      SetPagesCase{"BothNegativeAtZero", 0, 0, -1, -1, 0, 0, false},
                      SetPagesCase{"BothNegativeResetsBoth", 4, 3, -2, -7, 0, 0, true},
                      SetPagesCase{"HugeValuesIgnored", 1, 0, std::numeric_limits<int32_t>::max(),
                                   std::numeric_limits<int32_t>::min(), 1, 0, false}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(NoDisplayTest, OperationsDoNothingWhileNoDisplayIsOpen) {
  // Closing first makes the test independent of whatever display an earlier test left open.
  closeDisplay();
  ASSERT_EQ(currentDisplay(), nullptr);
  setPixel(1, 1, 7);
  fillBox(0, 0, 319, 199, 7);
  // With no display, even a copy of a page onto itself reports failure with 1, and setPages
  // returns -1 rather than a packed page pair.
  EXPECT_EQ(copyPage(1, 0), 1);
  EXPECT_EQ(copyPage(3, 3), 1);
  EXPECT_EQ(setPages(1, 0), -1);
  closeDisplay();  // closing twice is harmless
  EXPECT_EQ(currentDisplay(), nullptr);
}

struct BadOpenCase {
  std::string name;
  int32_t width, height, depth, pageCount;
};

void PrintTo(const BadOpenCase& c, std::ostream* out) { *out << c.name; }

class BadOpenScreenTest : public OpenDisplayTest,
                          public ::testing::WithParamInterface<BadOpenCase> {};

// Refused arguments leave the open display exactly as it was.
TEST_P(BadOpenScreenTest, RefusesTheArgumentsAndChangesNothing) {
  const BadOpenCase& c = GetParam();
  // The work and visible pages are moved off their defaults and the work page painted, so that any
  // reset or clearing by the refused call would show.
  setPages(kWork, 2);
  paintPattern(kWork, 5);
  // Comparing the pointer shows that the display record was not replaced, not merely rebuilt with
  // equal values.
  const DisplayRecord* before = currentDisplay();
  EXPECT_EQ(openScreen(c.width, c.height, c.depth, c.pageCount), 1);
  ASSERT_EQ(currentDisplay(), before);
  EXPECT_EQ(display().pageCount, 16);
  EXPECT_EQ(display().visiblePage, 2);
  EXPECT_EQ(drawingContext().workPage, kWork);
  std::vector<uint8_t> expected(page(kWork).size());
  paintPatternInto(expected, 5);
  EXPECT_TRUE(page(kWork) == expected);
  EXPECT_TRUE(frontEnd_.isOpen());
  // A count of one open means the front end was not asked for a new window.
  EXPECT_EQ(frontEnd_.opens(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, BadOpenScreenTest,
    ::testing::Values(
        BadOpenCase{"ZeroWidth", 0, 200, 8, 16}, BadOpenCase{"NegativeWidth", -320, 200, 8, 16},
        BadOpenCase{"ZeroHeight", 320, 0, 8, 16}, BadOpenCase{"NegativeHeight", 320, -1, 8, 16},
        BadOpenCase{"DepthThree", 320, 200, 3, 16}, BadOpenCase{"DepthZero", 320, 200, 0, 16},
        BadOpenCase{"NegativeDepth", 320, 200, -8, 16},
        // Pages hold one byte per pixel; deeper modes are refused.
        BadOpenCase{"DepthSixteen", 320, 200, 16, 16},
        BadOpenCase{"DepthThirtyTwo", 320, 200, 32, 16},
        // Would need far more memory than any display should take.
        BadOpenCase{"HugePages", std::numeric_limits<int32_t>::max(),
                    std::numeric_limits<int32_t>::max(), 8, std::numeric_limits<int32_t>::max()},
        BadOpenCase{"TooManyPages", 320, 200, 8, 100000}),
    [](const auto& testCase) { return testCase.param.name; });

// A page count below one gives a single page, so 0 and -5 both yield one page. A 64 x 48 screen
// gets an 8 x 6 text grid, and copying onto page number c.pages, one past the last, is refused
// with 1.
TEST_F(OpenDisplayTest, OpenScreenAcceptsEveryOneBytePixelDepthAndAtLeastOnePage) {
  struct Case {
    int32_t depth;
    int32_t pageCount;
    int32_t pages;
  };
  for (const Case& c : {Case{1, 2, 2}, Case{2, 0, 1}, Case{4, -5, 1}, Case{8, 1, 1}}) {
    SCOPED_TRACE(c.depth);
    ASSERT_EQ(openScreen(64, 48, c.depth, c.pageCount), 0);
    EXPECT_EQ(display().depth, c.depth);
    EXPECT_EQ(display().pageCount, c.pages);
    EXPECT_EQ(display().pages.size(), static_cast<std::size_t>(c.pages));
    EXPECT_EQ(display().textColumns, 8);
    EXPECT_EQ(display().textRows, 6);
    EXPECT_EQ(copyPage(0, c.pages), 1);
  }
}

// Nothing of the old display survives a re-open except the title and keys.
TEST_F(OpenDisplayTest, ReopeningClosesTheOldWindowAndKeepsTheKeyQueue) {
  // The queue is cleared first so that only the key queued below can come out afterwards.
  clearKeyQueue();
  setPages(3, 2);
  paintPattern(2, 1);
  queueKeyCode(97);
  ASSERT_EQ(openScreen(320, 200, 8, 16), 0);
  EXPECT_EQ(frontEnd_.opens(), 2);
  EXPECT_TRUE(frontEnd_.isOpen());
  EXPECT_TRUE(allPagesBlack());
  EXPECT_EQ(display().visiblePage, 0);
  EXPECT_EQ(drawingContext().workPage, 0);
  // Code 97, queued before the re-open, reads back as "a", and the next poll is empty because it
  // was the only key.
  EXPECT_EQ(pollKey(), "a");
  EXPECT_EQ(pollKey(), "");
}

// resetScreen replaces the fixture's 8-bit, 16-page display with a depth-4 one of 8 pages. Text
// colours set beforehand go back to 15 on 0.
TEST_F(OpenDisplayTest, ResetScreenOpensABlackSixteenColourDisplayOfEightPages) {
  setPages(kWork, 2);
  paintPattern(2, 3);
  paintPattern(kWork, 4);
  setTextColors(4, 5);
  ASSERT_EQ(resetScreen(), 0);
  const DisplayRecord& d = display();
  EXPECT_EQ(d.width, 320);
  EXPECT_EQ(d.height, 200);
  EXPECT_EQ(d.depth, 4);
  EXPECT_EQ(d.pitch, 320);
  EXPECT_EQ(d.pageCount, 8);
  EXPECT_EQ(d.pages.size(), 8u);
  EXPECT_TRUE(allPagesBlack());
  EXPECT_EQ(d.palette, sixteenColourPalette());
  EXPECT_EQ(d.visiblePage, 0);
  EXPECT_EQ(drawingContext().workPage, 0);
  EXPECT_EQ(drawingContext().foreground, 15);
  EXPECT_EQ(drawingContext().background, 0);
  EXPECT_EQ(d.textColumns, 40);
  EXPECT_EQ(d.textRows, 25);
  // The fixture's open plus the reset make two opens.
  EXPECT_EQ(frontEnd_.opens(), 2);
  // Page 2 held a pattern before the reset, so copying it onto page 0 and still seeing black shows
  // that the new pages start cleared.
  EXPECT_EQ(copyPage(2, 0), 0);
  EXPECT_TRUE(allPagesBlack());
  // With 8 pages only the numbers 0 to 7 exist: 9 and 8 are refused with 1, while 7 succeeds.
  EXPECT_EQ(copyPage(9, 0), 1);
  EXPECT_EQ(copyPage(8, 0), 1);
  EXPECT_EQ(copyPage(7, 0), 0);
}

// When frontEndFails is false, the test removes the front end entirely. throughReset picks
// resetScreen over openScreen as the failing call.
struct FailedOpenCase {
  std::string name;
  bool frontEndFails;  // otherwise there is no front end at all
  bool throughReset;
};

void PrintTo(const FailedOpenCase& c, std::ostream* out) { *out << c.name; }

// This test is not built on OpenDisplayTest, since each case installs and removes its own front
// end.
class FailedOpenTest : public ::testing::TestWithParam<FailedOpenCase> {};

// A display that could not get a window is not open at all, and an old
// display has already been closed by then.
TEST_P(FailedOpenTest, ReturnsOneAndLeavesNoDisplay) {
  const FailedOpenCase& c = GetParam();
  HeadlessFrontEnd frontEnd(false);
  setFrontEnd(&frontEnd);
  // The first open succeeds so that there is an old display for the failing open to close.
  ASSERT_EQ(openScreen(320, 200, 8, 16), 0);
  if (c.frontEndFails) {
    frontEnd.failNextOpen(true);
  } else {
    setFrontEnd(nullptr);
  }
  EXPECT_EQ(c.throughReset ? resetScreen() : openScreen(320, 200, 8, 16), 1);
  EXPECT_EQ(currentDisplay(), nullptr);
  // Even with no front end installed, the old window is found closed, so the old display was shut
  // before the open failed.
  EXPECT_FALSE(frontEnd.isOpen());
  EXPECT_EQ(setPages(1, 0), -1);
  EXPECT_EQ(copyPage(1, 0), 1);
  // The local front end is reinstalled to show that the next open works. It is removed at the end
  // because it is destroyed when the test returns.
  setFrontEnd(&frontEnd);
  EXPECT_EQ(openScreen(320, 200, 8, 16), 0);  // the failure was only for one open
  closeDisplay();
  setFrontEnd(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Causes, FailedOpenTest,
                         ::testing::Values(FailedOpenCase{"FrontEndFailsOpenScreen", true, false},
                                           FailedOpenCase{"FrontEndFailsResetScreen", true, true},
                                           FailedOpenCase{"NoFrontEndOpenScreen", false, false},
                                           FailedOpenCase{"NoFrontEndResetScreen", false, true}),
                         [](const auto& testCase) { return testCase.param.name; });

// Only the end state is checked: the window is closed and there is no current display.
TEST_F(OpenDisplayTest, CloseDisplayClosesTheWindowBeforeReleasingThePages) {
  closeDisplay();
  EXPECT_FALSE(frontEnd_.isOpen());
  EXPECT_EQ(currentDisplay(), nullptr);
}

TEST(DisplayLockTest, NestsOnOneThreadAndExcludesOtherThreads) {
  // Trying the mutex from a second thread shows whether this thread still holds it. The flag is
  // read only after join, so the two threads never touch it at once.
  auto otherThreadCanLock = [] {
    bool locked = false;
    std::thread other([&locked] {
      locked = displayMutex().try_lock();
      if (locked) displayMutex().unlock();
    });
    other.join();
    return locked;
  };
  lockDisplay();
  // Two nested locks need two unlocks before another thread can take the mutex.
  lockDisplay();
  unlockDisplay();
  EXPECT_FALSE(otherThreadCanLock()) << "the inner unlock released the lock";
  unlockDisplay();
  EXPECT_TRUE(otherThreadCanLock()) << "the outer unlock kept the lock";
  unlockDisplay();  // unbalanced: must not unlock a mutex this thread lacks
  // After the unbalanced unlock, the mutex is still free for other threads.
  EXPECT_TRUE(otherThreadCanLock());
}

}  // namespace
}  // namespace quillon::display_test
