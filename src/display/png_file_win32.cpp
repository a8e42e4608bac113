// PNG files through the Windows Imaging Component, which every Windows has.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "display/png_image.h"
#include "display/png_wic_win32.h"

namespace quillon {
namespace {

// WIC pixels take four bytes: blue, green, red and a fourth byte.
constexpr std::size_t kBgraChannels = 4;

}  // namespace

// The channels are reordered from RGB to BGRA, and the fourth byte stays zero. Since withAlpha is
// false, the encoder ignores that byte. Example: RGB (10, 20, 30) becomes BGRA (30, 20, 10, 0).
bool writePng(const std::string& path, const RgbImage& image) {
  if (!isWellFormedImage(image)) return false;
  BgraPixels pixels{static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height), {}};
  const std::size_t count = image.rgb.size() / kRgbChannels;
  pixels.bgra.resize(count * kBgraChannels);
  for (std::size_t i = 0; i < count; ++i) {
    pixels.bgra[i * kBgraChannels] = image.rgb[i * kRgbChannels + 2];
    pixels.bgra[i * kBgraChannels + 1] = image.rgb[i * kRgbChannels + 1];
    pixels.bgra[i * kBgraChannels + 2] = image.rgb[i * kRgbChannels];
  }
  return writeBgraPng(path, pixels, false);
}

bool readPng(const std::string& path, RgbImage& image) {
  // Premultiplied colours are the picture composited onto black, as the
  // other codec reads an alpha channel.
  BgraPixels pixels;
  std::string error;
  // The pixel-count limit alone would let a long thin picture through, so each side is checked as
  // well. Example: 20000 by 10 is well under the count, but its width exceeds kMaxPngDimension.
  if (!readBgraPng(path, true, uint64_t{kMaxPngDimension} * kMaxPngDimension, pixels, error) ||
      pixels.width > kMaxPngDimension || pixels.height > kMaxPngDimension) {
    return false;
  }
  RgbImage result;
  result.width = static_cast<int32_t>(pixels.width);
  result.height = static_cast<int32_t>(pixels.height);
  const std::size_t count = pixels.bgra.size() / kBgraChannels;
  result.rgb.resize(count * kRgbChannels);
  // Blue and red swap back and the fourth byte is dropped. `image` is replaced only after a full
  // read.
  for (std::size_t i = 0; i < count; ++i) {
    result.rgb[i * kRgbChannels] = pixels.bgra[i * kBgraChannels + 2];
    result.rgb[i * kRgbChannels + 1] = pixels.bgra[i * kBgraChannels + 1];
    result.rgb[i * kRgbChannels + 2] = pixels.bgra[i * kBgraChannels];
  }
  image = std::move(result);
  return true;
}

}  // namespace quillon
