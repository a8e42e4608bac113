#pragma once
// PNG files through the Windows Imaging Component, as 32-bit BGRA pixels:
// the one codec that the player's screens and the tools' pictures share on
// Windows.
#include <cstdint>
#include <string>
#include <vector>

namespace quillon {

struct BgraPixels {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> bgra;  // width*height*4 bytes, rows top to bottom
};

// Writes `pixels` as an RGBA PNG, or as RGB when `withAlpha` is false (the
// fourth bytes are then ignored).
bool writeBgraPng(const std::string& path, const BgraPixels& pixels, bool withAlpha);

// Reads any PNG of at most `largestPixelCount` pixels. With `premultiplied`
// the colours come composited onto black, otherwise as stored beside their
// alpha. False, with a reason in `error`, when it can't.
bool readBgraPng(const std::string& path, bool premultiplied, uint64_t largestPixelCount,
                 BgraPixels& pixels, std::string& error);

}  // namespace quillon
