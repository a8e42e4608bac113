#pragma once
// A 40 x 25 text console drawn into the work page in the 8x8 font.
#include <cstdint>
#include <string_view>

#include "display/font.h"
#include "display/framebuffer.h"

namespace quillon {

// The story display's text grid: 40 x 25 cells.
inline constexpr int32_t kTextColumns = kScreenWidth / kFontCellSize;
inline constexpr int32_t kTextRows = kScreenHeight / kFontCellSize;

// Bytes that printText acts on instead of drawing their glyph: the bell
// beeps, backspace steps back a cell, tab goes on to the next multiple of
// kTabStop columns, line feed starts the next row and carriage return goes
// back to the row's first column.
inline constexpr uint8_t kBellByte = 7;
inline constexpr uint8_t kBackspaceByte = 8;
inline constexpr uint8_t kTabByte = 9;
inline constexpr uint8_t kLineFeedByte = 10;
inline constexpr uint8_t kCarriageReturnByte = 13;
inline constexpr int32_t kTabStop = 8;

struct ConsoleState {
  int32_t columns = kTextColumns;
  int32_t rows = kTextRows;
  int32_t column = 0;  // zero-based cursor
  int32_t row = 0;     // zero-based cursor
  bool pendingScroll = false;
};

void setTextColors(int32_t foreground, int32_t background);
void clearScreen();
void locate(int32_t row, int32_t column);
void printText(std::string_view text);

// Set up by openScreen/resetScreen: grid size, cursor home, no pending scroll.
void resetConsole(int32_t columns, int32_t rows);
const ConsoleState& consoleState();

}  // namespace quillon
