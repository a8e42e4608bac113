// Pictures' PNG files through the Windows Imaging Component.
#include <cstddef>
#include <cstdint>

#include "display/png_wic_win32.h"
#include "story_analysis/picture_png.h"

namespace quillon::tool {
namespace {

constexpr std::size_t kChannels = 4;

// RGBA and BGRA differ in the order of red and blue alone.
void swapRedAndBlue(std::vector<uint8_t>& pixels) {
  for (std::size_t i = 0; i + 2 < pixels.size(); i += kChannels)
    std::swap(pixels[i], pixels[i + 2]);
}

}  // namespace

bool writeRgbaPng(const std::string& path, const RgbaImage& image, std::string& error) {
  BgraPixels pixels{static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height),
                    image.rgba};
  swapRedAndBlue(pixels.bgra);
  if (!writeBgraPng(path, pixels, true)) {
    error = "can't write the PNG file";
    return false;
  }
  return true;
}

bool readRgbaPng(const std::string& path, RgbaImage& image, std::string& error) {
  BgraPixels pixels;
  if (!readBgraPng(path, false, kLargestPngPixels, pixels, error)) return false;
  swapRedAndBlue(pixels.bgra);
  image.width = static_cast<int32_t>(pixels.width);
  image.height = static_cast<int32_t>(pixels.height);
  image.rgba = std::move(pixels.bgra);
  return true;
}

}  // namespace quillon::tool
