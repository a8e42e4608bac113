// PNG files through libpng, where the host has it.
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <utility>

#include "display/png_image.h"

namespace quillon {

// libpng's simplified interface reports errors by return value, so no
// setjmp/longjmp crosses these C++ frames.
bool writePng(const std::string& path, const RgbImage& image) {
  if (!isWellFormedImage(image)) return false;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  const auto stride = static_cast<png_int_32>(static_cast<std::size_t>(image.width) * kRgbChannels);
  const int written =
      png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), stride, nullptr);
  png_image_free(&png);
  return written != 0;
}

bool readPng(const std::string& path, RgbImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    png_image_free(&png);
    return false;
  }
  if (png.width == 0 || png.height == 0 || png.width > kMaxPngDimension ||
      png.height > kMaxPngDimension) {
    png_image_free(&png);
    return false;
  }
  // Gray, palette and 16-bit files come out as 8-bit RGB; an alpha channel
  // is composited onto black (the zeroed buffer).
  png.format = PNG_FORMAT_RGB;
  RgbImage result;
  result.width = static_cast<int32_t>(png.width);
  result.height = static_cast<int32_t>(png.height);
  result.rgb.assign(static_cast<std::size_t>(result.width) *
                        static_cast<std::size_t>(result.height) * kRgbChannels,
                    0);
  const auto stride = static_cast<png_int_32>(static_cast<std::size_t>(png.width) * kRgbChannels);
  if (png_image_finish_read(&png, nullptr, result.rgb.data(), stride, nullptr) == 0) {
    png_image_free(&png);
    return false;
  }
  image = std::move(result);
  return true;
}

}  // namespace quillon
