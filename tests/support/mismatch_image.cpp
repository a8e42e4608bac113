/*
 * Builds the pictures that a failed golden comparison leaves behind: a difference panel that marks
 * changed pixels and their text cells, and one image that joins several panels left to right.
 * differenceImage makes two passes, first flagging each text cell that holds a differing pixel and
 * then painting every pixel from that map. sideBySide sizes the joined image from all the panels,
 * fills it with the gap colour and copies in the rows of each well-formed panel. Both functions
 * treat images as packed three-byte pixels and check isWhole before indexing.
 */
#include "support/mismatch_image.h"

#include <algorithm>
#include <cstddef>

namespace quillon {
namespace {

constexpr std::size_t kChannels = 3;
// Light grey from the expected pixel's brightness: 191 to 254.
constexpr int kFadedBase = 191;
// The average brightness, 0 to 255, divided by this adds 0 to 63 to kFadedBase: black shows as 191
// and white as 191 + 63 = 254.
constexpr int kFadedDivisor = 4;
constexpr uint8_t kFullRed = 255;

std::size_t offsetOf(const RgbImage& image, int32_t x, int32_t y) {
  // Row-major offset of the first byte of pixel (x, y); there is no bounds check, so callers must
  // keep x and y inside the image.
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
          static_cast<std::size_t>(x)) *
         kChannels;
}

// Whether the image's bytes are exactly its width times its height pixels.
bool isWhole(const RgbImage& image) {
  // Zero or negative sizes count as not whole, so sideBySide skips such panels and differenceImage
  // returns its blank result.
  return image.width > 0 && image.height > 0 &&
         image.rgb.size() == static_cast<std::size_t>(image.width) *
                                 static_cast<std::size_t>(image.height) * kChannels;
}

}  // namespace

RgbImage differenceImage(const RgbImage& expected, const RgbImage& actual) {
  // Starts all black at the expected image's size, which is also what comes back when either
  // buffer is malformed.
  RgbImage difference{expected.width, expected.height, std::vector<uint8_t>(expected.rgb.size())};
  if (!isWhole(expected) || actual.rgb.size() != expected.rgb.size()) return difference;
  const auto differs = [&](int32_t x, int32_t y) {
    const std::size_t offset = offsetOf(expected, x, y);
    return !std::equal(&expected.rgb[offset], &expected.rgb[offset] + kChannels,
                       &actual.rgb[offset]);
  };
  // Rounded up so that a partial cell at the right or bottom edge still gets a slot: a width of 20
  // gives 3 columns.
  const int32_t cellColumns = (expected.width + kTextCellSize - 1) / kTextCellSize;
  const int32_t cellRows = (expected.height + kTextCellSize - 1) / kTextCellSize;
  std::vector<bool> cellDiffers(static_cast<std::size_t>(cellColumns) *
                                static_cast<std::size_t>(cellRows));
  const auto cellOf = [&](int32_t x, int32_t y) {
    return static_cast<std::size_t>(y / kTextCellSize) * static_cast<std::size_t>(cellColumns) +
           static_cast<std::size_t>(x / kTextCellSize);
  };
  // First pass: a cell's flag must be known before any of its pixels is painted, including pixels
  // above and to the left of the differing one.
  for (int32_t y = 0; y < expected.height; ++y) {
    for (int32_t x = 0; x < expected.width; ++x) {
      if (differs(x, y)) cellDiffers[cellOf(x, y)] = true;
    }
  }
  for (int32_t y = 0; y < expected.height; ++y) {
    for (int32_t x = 0; x < expected.width; ++x) {
      const std::size_t offset = offsetOf(expected, x, y);
      uint8_t* shown = &difference.rgb[offset];
      if (differs(x, y)) {
        std::copy(kDifferingPixel.begin(), kDifferingPixel.end(), shown);
        continue;
      }
      const int sum = expected.rgb[offset] + expected.rgb[offset + 1] + expected.rgb[offset + 2];
      // Matching pixels get full red in place of grey when their cell holds a difference, which
      // tints the whole cell.
      const auto grey = static_cast<uint8_t>(kFadedBase + sum / 3 / kFadedDivisor);
      shown[0] = cellDiffers[cellOf(x, y)] ? kFullRed : grey;
      shown[1] = grey;
      shown[2] = grey;
    }
  }
  return difference;
}

RgbImage sideBySide(const std::vector<RgbImage>& panels) {
  RgbImage joined;
  for (std::size_t i = 0; i < panels.size(); ++i) {
    // Widths add up with a gap before every panel but the first, and negative widths count as
    // zero: three 320-wide panels give 976 columns.
    joined.width += std::max(panels[i].width, 0) + (i > 0 ? kPanelGap : 0);
    joined.height = std::max(joined.height, panels[i].height);
  }
  const std::size_t pixels =
      static_cast<std::size_t>(joined.width) * static_cast<std::size_t>(joined.height);
  joined.rgb.resize(pixels * kChannels);
  // Every pixel starts in the gap colour, which remains below shorter panels, in the gaps, and
  // wherever a malformed panel is skipped.
  for (std::size_t offset = 0; offset < joined.rgb.size(); offset += kChannels) {
    std::copy(kPanelGapColour.begin(), kPanelGapColour.end(), &joined.rgb[offset]);
  }
  int32_t left = 0;
  for (const RgbImage& panel : panels) {
    if (isWhole(panel)) {
      const std::size_t rowBytes = static_cast<std::size_t>(panel.width) * kChannels;
      for (int32_t y = 0; y < panel.height; ++y) {
        std::copy_n(&panel.rgb[offsetOf(panel, 0, y)], rowBytes,
                    &joined.rgb[offsetOf(joined, left, y)]);
      }
    }
    // A skipped panel still takes up its width, so later panels keep their place.
    left += std::max(panel.width, 0) + kPanelGap;
  }
  return joined;
}

}  // namespace quillon
