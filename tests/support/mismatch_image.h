#pragma once
// The picture a golden mismatch leaves for a person to look at: the expected
// image, the actual image and their difference, side by side in one PNG.
#include <array>
#include <cstdint>
#include <vector>

#include "display/png_image.h"

namespace quillon {

// Columns between two panels, and their colour.
inline constexpr int32_t kPanelGap = 8;
inline constexpr std::array<uint8_t, 3> kPanelGapColour = {64, 64, 64};
// Pixels a side of a text cell: the screens are read by cell.
inline constexpr int32_t kTextCellSize = 8;
// A differing pixel in the difference panel. The other pixels show the
// expected picture in light grey (green and blue alike, 191 or more), red
// at full in the text cells that hold a differing pixel, so that a single
// pixel can be found and the screen around it recognised.
inline constexpr std::array<uint8_t, 3> kDifferingPixel = {255, 0, 0};

// Marks where two images of the same size differ.
RgbImage differenceImage(const RgbImage& expected, const RgbImage& actual);

// The panels left to right, kPanelGap apart and aligned at the top; the
// space below a shorter panel, and that of an image whose bytes do not
// match its size, has the gap's colour.
RgbImage sideBySide(const std::vector<RgbImage>& panels);

}  // namespace quillon
