#pragma once
// Palettes: 256 colours of 8-bit red, green and blue; the default palette
// and the 16-colour palette of the reset display.
#include <array>
#include <cstdint>

namespace quillon {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};
using Palette = std::array<Rgb, 256>;

// Widens a 6-bit level to 8 bits: floor(v * 255 / 63).
uint8_t widenLevel(uint8_t level6);
const Palette& defaultPalette();
const Palette& sixteenColourPalette();

}  // namespace quillon
