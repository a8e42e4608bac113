/*
 * Opens a 320 x 200 story screen on a headless front end before each test and closes it
 * afterwards, with work page 1 drawn into and page 0 shown. The helpers read and write page bytes
 * straight through the current DisplayRecord, so tests can check the console's output without
 * going through the drawing calls. Cursor turns the console's zero-based row and column into the
 * one-based form that locate takes. cellShowsGlyph and cellFilledWith compare one 8 x 8 cell
 * against a font glyph or a solid colour. clearChangedRows resets the changed-row flags under the
 * display lock.
 */
#pragma once
// A 320 x 200 story display on the headless front end, drawing into page 1
// as the player does, with helpers that read pages and text cells directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>

#include "display/display_lock.h"
#include "display/font.h"
#include "display/framebuffer.h"
#include "display/front_end.h"
#include "display/headless_front_end.h"
#include "display/text_console.h"

namespace quillon::console_test {

// 40 columns and 25 rows of 8-pixel cells cover exactly 320 x 200 pixels.
inline constexpr int32_t kWorkPage = 1;
inline constexpr int32_t kColumns = 40;
inline constexpr int32_t kRows = 25;
inline constexpr int32_t kCell = 8;

// Text with any byte values, zeros included.
inline std::string bytes(std::initializer_list<int> values) {
  std::string text;
  // Casting through uint8_t lets values 128 to 255 go into a char, and std::string keeps embedded
  // zeros, so bytes({0, 255}) has size 2.
  for (int value : values) text.push_back(static_cast<char>(static_cast<uint8_t>(value)));
  return text;
}

struct Cursor {
  int32_t row = 0;  // one-based, as locate takes it
  int32_t column = 0;
  bool operator==(const Cursor&) const = default;
};

// Lets gtest print a Cursor in failure messages instead of raw bytes.
inline void PrintTo(const Cursor& cursor, std::ostream* out) {
  *out << "(row " << cursor.row << ", column " << cursor.column << ")";
}

class TextConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setFrontEnd(&frontEnd_);
    // An ASSERT in SetUp stops the test before any helper reads a display that failed to open.
    ASSERT_EQ(openScreen(kScreenWidth, kScreenHeight, kStoryDepth, kStoryPageCount), 0);
    setPages(kWorkPage, 0);
  }

  void TearDown() override {
    closeDisplay();
    setFrontEnd(nullptr);
  }

  // Valid only between SetUp and TearDown, while the screen is open.
  static DisplayRecord& display() { return *currentDisplay(); }

  static uint8_t pixel(int32_t x, int32_t y, int32_t page = kWorkPage) {
    const DisplayRecord& record = display();
    // Each row is pitch bytes long, so the byte for (x, y) sits at y * pitch + x; no coordinate is
    // range-checked.
    return record
        .pages[static_cast<std::size_t>(page)][static_cast<std::size_t>(y * record.pitch + x)];
  }

  static void setPixelByte(int32_t x, int32_t y, uint8_t colour, int32_t page = kWorkPage) {
    DisplayRecord& record = display();
    record.pages[static_cast<std::size_t>(page)][static_cast<std::size_t>(y * record.pitch + x)] =
        colour;
  }

  static Cursor cursor() {
    const ConsoleState& state = consoleState();
    // Adds one to the zero-based console state so it compares directly with one-based locate
    // arguments.
    return {state.row + 1, state.column + 1};
  }

  static void print(const std::string& text) { printText(text); }

  // Every pixel row y of the work page gets colour kStripeBase + y, so after
  // a scroll the top-left pixel tells by how many pixel rows it moved.
  static constexpr uint8_t kStripeBase = 16;
  // The largest value is 16 + 199 = 215, so every row gets its own colour within a byte.
  static void paintStripes() {
    for (int32_t y = 0; y < kScreenHeight; ++y) {
      for (int32_t x = 0; x < kScreenWidth; ++x) {
        setPixelByte(x, y, static_cast<uint8_t>(kStripeBase + y));
      }
    }
  }

  static void fillWorkPage(uint8_t colour) {
    for (int32_t y = 0; y < kScreenHeight; ++y) {
      for (int32_t x = 0; x < kScreenWidth; ++x) setPixelByte(x, y, colour);
    }
  }

  // Checks that the cell at (row, column), one-based, shows `glyphByte`.
  static ::testing::AssertionResult cellShowsGlyph(int32_t row, int32_t column, uint8_t glyphByte,
                                                   uint8_t foreground, uint8_t background) {
    const Glyph& glyph = kFont8x8[glyphByte];
    for (int32_t gy = 0; gy < kCell; ++gy) {
      for (int32_t gx = 0; gx < kCell; ++gx) {
        // Bit gx of glyph row gy decides pixel gx, with the lowest bit as the leftmost pixel of
        // the cell.
        const bool set = ((glyph[static_cast<std::size_t>(gy)] >> gx) & 1) != 0;
        const uint8_t expected = set ? foreground : background;
        // Cell (row 2, column 3) starts at pixel x = 16, y = 8.
        const int32_t x = (column - 1) * kCell + gx;
        const int32_t y = (row - 1) * kCell + gy;
        // Reports only the first pixel that differs.
        if (pixel(x, y) != expected) {
          return ::testing::AssertionFailure()
                 << "cell row " << row << ", column " << column << " glyph " << int{glyphByte}
                 << ": pixel (" << x << ", " << y << ") is " << int{pixel(x, y)} << ", expected "
                 << int{expected};
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  static ::testing::AssertionResult cellFilledWith(int32_t row, int32_t column, uint8_t colour) {
    for (int32_t gy = 0; gy < kCell; ++gy) {
      for (int32_t gx = 0; gx < kCell; ++gx) {
        const int32_t x = (column - 1) * kCell + gx;
        const int32_t y = (row - 1) * kCell + gy;
        if (pixel(x, y) != colour) {
          return ::testing::AssertionFailure()
                 << "cell row " << row << ", column " << column << ": pixel (" << x << ", " << y
                 << ") is " << int{pixel(x, y)} << ", expected " << int{colour};
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Clears the changed-row flags as a presentation pass would.
  static void clearChangedRows() {
    lockDisplay();
    // Holds the display lock because the changed-row flags are also read and cleared by
    // presentation passes.
    std::fill(display().changedRows.begin(), display().changedRows.end(), uint8_t{0});
    unlockDisplay();
  }

  HeadlessFrontEnd frontEnd_{false};
};

}  // namespace quillon::console_test
