/*
 * Turns a video page of the current display, or a presenter's list of 0x00RRGGBB pixels, into a
 * packed RGB image of three bytes per pixel, and checks an image before it is written. renderPage
 * reads the display record and its pages while holding the display lock. imageFromPixels works
 * only on the caller's buffer. Both return an empty image, with zero size and no bytes, on bad
 * input, and isWellFormedImage rejects such an image, so writePng refuses it.
 */
#include "display/png_image.h"
#include "display/display_lock.h"
#include "display/framebuffer.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace quillon {
namespace {

// Both sides are widened before multiplying, so 16384 by 16384 can't overflow int32.
std::size_t pixelCount(int32_t width, int32_t height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

bool isWellFormedImage(const RgbImage& image) {
  // The unsigned casts come after the positivity checks, so a negative side can't wrap into a
  // large value.
  return image.width > 0 && image.height > 0 &&
         static_cast<uint32_t>(image.width) <= kMaxPngDimension &&
         static_cast<uint32_t>(image.height) <= kMaxPngDimension &&
         image.rgb.size() == pixelCount(image.width, image.height) * kRgbChannels;
}

RgbImage renderPage(int32_t page) {
  RgbImage image;
  DisplayLock lock;
  const DisplayRecord* display = currentDisplay();
  // The lock is held from before currentDisplay until the conversion ends, so the record and its
  // page can't change part way through.
  if (display == nullptr || page < 0 || static_cast<std::size_t>(page) >= display->pages.size() ||
      display->width <= 0 || display->height <= 0 || display->pitch < display->width) {
    return image;
  }
  const std::vector<uint8_t>& pixels = display->pages[static_cast<std::size_t>(page)];
  const auto pitch = static_cast<std::size_t>(display->pitch);
  const auto width = static_cast<std::size_t>(display->width);
  const auto height = static_cast<std::size_t>(display->height);
  // The page must hold `height` rows of `pitch` bytes. Bytes past `width` in each row are padding
  // and are skipped.
  if (pixels.size() < pitch * height) return image;
  image.width = display->width;
  image.height = display->height;
  image.rgb.resize(width * height * kRgbChannels);
  std::size_t out = 0;
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      // Each page byte is an index into the display's own palette.
      const Rgb& colour = display->palette[pixels[y * pitch + x]];
      image.rgb[out++] = colour.r;
      image.rgb[out++] = colour.g;
      image.rgb[out++] = colour.b;
    }
  }
  return image;
}

RgbImage imageFromPixels(const std::vector<uint32_t>& pixels, int32_t width, int32_t height) {
  RgbImage image;
  // Pixels beyond width*height are ignored, and too few pixels give the empty image.
  if (width <= 0 || height <= 0 || pixels.size() < pixelCount(width, height)) return image;
  image.width = width;
  image.height = height;
  image.rgb.resize(pixelCount(width, height) * kRgbChannels);
  std::size_t out = 0;
  for (std::size_t i = 0; i < pixelCount(width, height); ++i) {
    const uint32_t pixel = pixels[i];
    // Example: 0x00112233 gives 0x11, 0x22, 0x33, and the top byte is dropped.
    image.rgb[out++] = static_cast<uint8_t>((pixel >> 16) & 0xFFu);
    image.rgb[out++] = static_cast<uint8_t>((pixel >> 8) & 0xFFu);
    image.rgb[out++] = static_cast<uint8_t>(pixel & 0xFFu);
  }
  return image;
}

}  // namespace quillon
