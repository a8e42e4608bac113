/*
 * Converts story pictures to RGBA images and back through a palette, and also writes the palette
 * as GIMP palette text, as a swatch image and as picture file text. pictureToImage starts from an
 * all-zero buffer and fills only pixels with a value other than -1. imageToPicture turns each
 * pixel with enough alpha into its nearest palette entry. With Dither, it also carries each
 * pixel's rounding error, in sixteenths, to neighbours not yet visited, so the scan order from
 * top-left matters.
 */
#include "story_analysis/picture_png.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace quillon::tool {
namespace {

constexpr int32_t kTransparent = -1;
constexpr uint32_t kIndexMask = 0xFF;
constexpr std::size_t kChannels = 4;
constexpr uint8_t kOpaque = 255;

// A zero or negative width or height gives a count of 0, so the buffers are empty rather than
// huge.
std::size_t pixelCount(int32_t width, int32_t height) {
  return width > 0 && height > 0
             ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height)
             : 0;
}

// The strict < keeps the lowest index when two entries tie. An empty palette returns 0 with exact
// false, because bestDistance never drops from its maximum.
int32_t nearestEntry(uint8_t r, uint8_t g, uint8_t b, const Palette& palette, bool& exact) {
  int32_t best = 0;
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int64_t dr = int64_t{palette[i].r} - r;
    const int64_t dg = int64_t{palette[i].g} - g;
    const int64_t db = int64_t{palette[i].b} - b;
    const int64_t distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int32_t>(i);
    }
  }
  exact = bestDistance == 0;
  return best;
}

// Floyd-Steinberg's shares, in sixteenths.
constexpr int64_t kRightShare = 7;
constexpr int64_t kBelowLeftShare = 3;
constexpr int64_t kBelowShare = 5;
constexpr int64_t kBelowRightShare = 1;

// Sixteenths to whole levels, halves away from zero.
int64_t dividedBySixteen(int64_t sixteenths) {
  // This divides by 16, rounding halves away from zero: 24 gives 2, -24 gives -2, 7 gives 0 and 8
  // gives 1.
  return sixteenths >= 0 ? (sixteenths + 8) / 16 : -((-sixteenths + 8) / 16);
}

}  // namespace

RgbaImage pictureToImage(const std::vector<int32_t>& values, int32_t width, int32_t height,
                         const Palette& palette) {
  RgbaImage image;
  image.width = width;
  image.height = height;
  const std::size_t count = pixelCount(width, height);
  image.rgba.assign(count * kChannels, 0);
  // Pixels past the end of a short values list stay transparent black.
  for (std::size_t i = 0; i < count && i < values.size(); ++i) {
    if (values[i] == kTransparent) continue;
    // Any other value, including one out of range, picks the entry given by its low 8 bits, so 256
    // draws entry 0.
    const Rgb& colour = palette[static_cast<uint32_t>(values[i]) & kIndexMask];
    uint8_t* pixel = &image.rgba[i * kChannels];
    pixel[0] = colour.r;
    pixel[1] = colour.g;
    pixel[2] = colour.b;
    pixel[3] = kOpaque;
  }
  return image;
}

ImportedPicture imageToPicture(const RgbaImage& image, const Palette& palette,
                               ColourMapping mapping) {
  ImportedPicture picture;
  const std::size_t count = pixelCount(image.width, image.height);
  const auto width = static_cast<std::size_t>(std::max(image.width, 0));
  picture.values.reserve(count);
  // Error carried to each pixel, in sixteenths of a level, per channel.
  std::vector<std::array<int64_t, 3>> carried(mapping == ColourMapping::Dither ? count : 0);
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t* pixel = &image.rgba[i * kChannels];
    // Alpha below kOpaqueFrom gives -1. Any error already carried to this pixel is dropped rather
    // than passed on.
    if (pixel[3] < kOpaqueFrom) {
      picture.values.push_back(kTransparent);
      continue;
    }
    std::array<int64_t, 3> wanted{pixel[0], pixel[1], pixel[2]};
    if (!carried.empty()) {
      for (std::size_t c = 0; c < 3; ++c) {
        // The rounded carried error is added, then the result is clamped to 0 to 255 so it fits
        // the uint8_t arguments.
        wanted[c] = std::clamp<int64_t>(wanted[c] + dividedBySixteen(carried[i][c]), 0, kOpaque);
      }
    }
    bool exact = false;
    const int32_t entry =
        nearestEntry(static_cast<uint8_t>(wanted[0]), static_cast<uint8_t>(wanted[1]),
                     static_cast<uint8_t>(wanted[2]), palette, exact);
    picture.values.push_back(entry);
    if (!exact) ++picture.inexactPixels;
    if (carried.empty()) continue;
    const Rgb& got = palette[static_cast<std::size_t>(entry)];
    // The error is measured from the clamped wanted colour, so error lost to clamping is not
    // diffused.
    const std::array<int64_t, 3> error{wanted[0] - got.r, wanted[1] - got.g, wanted[2] - got.b};
    // x is the column. For width 4 and i = 3, x is 3, so there is no right neighbour; the pixel
    // below-left is 6 and the pixel below is 7.
    const std::size_t x = i % width;
    const bool hasRight = x + 1 < width;
    const bool hasBelow = i + width < count;
    for (std::size_t c = 0; c < 3; ++c) {
      if (hasRight) carried[i + 1][c] += kRightShare * error[c];
      if (hasBelow && x > 0) carried[i + width - 1][c] += kBelowLeftShare * error[c];
      if (hasBelow) carried[i + width][c] += kBelowShare * error[c];
      if (hasBelow && hasRight) carried[i + width + 1][c] += kBelowRightShare * error[c];
    }
  }
  return picture;
}

std::string gimpPaletteText(const Palette& palette, const std::string& name) {
  // The header gives kSwatchColumns columns, and "#" ends it.
  std::string text =
      "GIMP Palette\nName: " + name + "\nColumns: " + std::to_string(kSwatchColumns) + "\n#\n";
  for (std::size_t i = 0; i < palette.size(); ++i) {
    char line[32];
    // Each entry is written as three right-aligned channel values, then a tab and its index as the
    // name.
    std::snprintf(line, sizeof line, "%3u %3u %3u\t%zu\n", palette[i].r, palette[i].g, palette[i].b,
                  i);
    text += line;
  }
  return text;
}

RgbaImage paletteSwatch(const Palette& palette) {
  RgbaImage image;
  image.width = kSwatchColumns * kSwatchCell;
  // The integer division drops a final row of entries if the palette size is not a multiple of
  // kSwatchColumns.
  image.height = static_cast<int32_t>(palette.size()) / kSwatchColumns * kSwatchCell;
  image.rgba.resize(pixelCount(image.width, image.height) * kChannels);
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      // Cell (y / kSwatchCell, x / kSwatchCell) shows entry row * kSwatchColumns + column.
      const Rgb& colour =
          palette[static_cast<std::size_t>(y / kSwatchCell * kSwatchColumns + x / kSwatchCell)];
      uint8_t* pixel =
          &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                       static_cast<std::size_t>(x)) *
                      kChannels];
      pixel[0] = colour.r;
      pixel[1] = colour.g;
      pixel[2] = colour.b;
      pixel[3] = kOpaque;
    }
  }
  return image;
}

std::string pictureFileText(const std::vector<int32_t>& values, int32_t width) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    text += std::to_string(values[i]);
    // A newline ends each row and also the last value. With a width of 0 or less, every value goes
    // on one comma-separated line.
    const bool rowEnds = width > 0 && (i + 1) % static_cast<std::size_t>(width) == 0;
    text += rowEnds || i + 1 == values.size() ? "\n" : ",";
  }
  return text;
}

}  // namespace quillon::tool
