#pragma once
// Conversion of drawing coordinates to whole pixels.
#include <cstdint>

namespace quillon {

// Rounds half away from zero; returns false for values that cannot lie on
// any page (NaN, infinities, magnitudes beyond the int32 range).
bool convertCoordinate(float value, int32_t& out);

// A box corner: rounds like convertCoordinate but clamps infinite and huge
// values to +-2^31 first, so a box reaching far off the page still covers the
// part that lies on it. Returns false only for NaN.
bool convertCorner(float value, int64_t& out);

}  // namespace quillon
