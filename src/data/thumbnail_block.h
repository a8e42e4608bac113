#pragma once
// Where one picture pixel lands in a page's 8 x 8 cell of the map.
#include <cstdint>

namespace quillon {

inline constexpr int32_t AA = 8;  // map cell width and height
inline constexpr int32_t DD = 8;

// Span of a thumbnail block inside the 8-pixel cell, 1..8 both ends.
struct BlockSpan {
  int32_t first = 1;
  int32_t last = 1;
};
// Block of picture column (or row) `index` (1..size) of a picture `size` wide.
BlockSpan thumbnailBlock(int32_t index, int32_t size);

}  // namespace quillon
