#pragma once
// The 8x8 code page 437 font; in a row byte bit 0 is the leftmost pixel.
#include <array>
#include <cstdint>

namespace quillon {

// A glyph's width and height in pixels: one text cell.
inline constexpr int32_t kFontCellSize = 8;

using Glyph = std::array<uint8_t, kFontCellSize>;
using FontTable = std::array<Glyph, 256>;
extern const FontTable kFont8x8;

}  // namespace quillon
