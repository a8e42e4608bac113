#pragma once
// Pictures to and from PNG through the default palette: -1 is a fully
// transparent pixel, every other value the palette entry of its low 8 bits.
#include <cstdint>
#include <string>
#include <vector>

#include "display/palette.h"

namespace quillon::tool {

struct RgbaImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;  // width*height*4 bytes, rows top to bottom
};

// Pixels with less than half coverage become transparent when imported.
inline constexpr uint8_t kOpaqueFrom = 128;

RgbaImage pictureToImage(const std::vector<int32_t>& values, int32_t width, int32_t height,
                         const Palette& palette);

struct ImportedPicture {
  std::vector<int32_t> values;
  int64_t inexactPixels = 0;  // opaque pixels whose colour is not in the palette
};
// How colours outside the palette are mapped. Nearest: each pixel to the
// palette entry nearest by squared RGB distance, the lowest index on a tie.
// Dither: Floyd-Steinberg error diffusion, rows left to right from the top:
// each pixel's error (what it wanted minus the entry it got) goes 7/16 to the
// right, 3/16 below left, 5/16 below and 1/16 below right, rounded to whole
// levels when added; transparent pixels neither take nor pass on error.
enum class ColourMapping { Nearest, Dither };
ImportedPicture imageToPicture(const RgbaImage& image, const Palette& palette,
                               ColourMapping mapping = ColourMapping::Nearest);

// The palette as a GIMP (and Krita, Inkscape, Aseprite) palette file: 16
// columns, entries named by their index.
std::string gimpPaletteText(const Palette& palette, const std::string& name);
// A swatch of the palette: 16 x 16 cells of kSwatchCell pixels, entry
// 16 * row + column in each, opaque.
inline constexpr int32_t kSwatchCell = 8;
inline constexpr int32_t kSwatchColumns = 16;
RgbaImage paletteSwatch(const Palette& palette);

// Picture file text: one line of comma-separated values per row.
std::string pictureFileText(const std::vector<int32_t>& values, int32_t width);

// Far beyond any story picture; keeps a hostile file from exhausting memory.
inline constexpr uint64_t kLargestPngPixels = uint64_t{1} << 26;

// Through the host's PNG codec (picture_png_*.cpp); false with a reason in `error` when the file
// can't be read or written.
bool writeRgbaPng(const std::string& path, const RgbaImage& image, std::string& error);
bool readRgbaPng(const std::string& path, RgbaImage& image, std::string& error);

}  // namespace quillon::tool
