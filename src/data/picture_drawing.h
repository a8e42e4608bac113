#pragma once
// What the picture renderings share: the copies of the work page onto the
// visible page that show drawing as it goes on.
#include <cstdint>

namespace quillon {

inline constexpr int32_t kBackgroundPass = 0;
inline constexpr int32_t kThumbnailPass = 1;
inline constexpr int32_t kFullPicturePass = 2;

// Copies the work page onto the visible page and tells the observer. Given
// rows, only rows firstY..lastY are copied (and marked changed): the caller
// knows the other rows to be equal on both pages.
void showDrawingSoFar(int32_t pass, int64_t row);
void showDrawingSoFar(int32_t pass, int64_t row, int32_t firstY, int32_t lastY);

}  // namespace quillon
