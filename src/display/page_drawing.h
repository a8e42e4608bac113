#pragma once
// Drawing into the work page and copying whole pages, clipped to the drawing
// context's clip rectangle.
#include <cstdint>

namespace quillon {

// An error number: kNoError, or kIllegalFunctionCall when no display is open
// or a page number lies out of range.
int32_t copyPage(int32_t from, int32_t to);
void setPixel(float x, float y, int32_t colour);
void fillBox(float x1, float y1, float x2, float y2, int32_t colour);

}  // namespace quillon
