// Pictures' PNG files through libpng, where the host has it.
#include <png.h>

#include <cstdint>
#include <cstring>

#include "story_analysis/picture_png.h"

namespace quillon::tool {

// The png_image is zeroed before use, with only the version, size and format set. A row stride of
// 0 lets libpng work out the row length from the width.
bool writeRgbaPng(const std::string& path, const RgbaImage& image, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  // A return of 0 means failure, and png.message holds libpng's reason.
  if (png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr) == 0) {
    error = png.message;
    return false;
  }
  return true;
}

bool readRgbaPng(const std::string& path, RgbaImage& image, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  // This reads only the header, so the width and height are known before any pixel buffer is
  // allocated.
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    error = png.message;
    return false;
  }
  // Asking for RGBA makes libpng convert any stored format into the four-channel layout of
  // RgbaImage.
  png.format = PNG_FORMAT_RGBA;
  // The product is taken in 64 bits so it cannot wrap. The image is freed before the early return,
  // because the read is never finished.
  if (uint64_t{png.width} * uint64_t{png.height} > kLargestPngPixels) {
    png_image_free(&png);
    error = "image too large";
    return false;
  }
  image.width = static_cast<int32_t>(png.width);
  image.height = static_cast<int32_t>(png.height);
  // PNG_IMAGE_SIZE gives the buffer size for the chosen format and size.
  image.rgba.assign(PNG_IMAGE_SIZE(png), 0);
  if (png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) == 0) {
    error = png.message;
    return false;
  }
  return true;
}

}  // namespace quillon::tool
