#pragma once
// What the picture renderings share: the guarded file steps and the copies of
// the work page onto the visible page that show drawing as it goes on.
#include <cstdint>

#include "errors/error_locations.h"

namespace quillon {

inline constexpr int32_t kBackgroundPass = 0;
inline constexpr int32_t kThumbnailPass = 1;
inline constexpr int32_t kFullPicturePass = 2;

// Ends the program at the step's location when a file step reported an error.
void guardFileStep(int32_t error, GuardedStep step);
// Copies the work page onto the visible page and tells the observer. Given
// rows, only rows firstY..lastY are copied (and marked changed): the caller
// knows the other rows to be equal on both pages.
void showDrawingSoFar(int32_t pass, int64_t row);
void showDrawingSoFar(int32_t pass, int64_t row, int32_t firstY, int32_t lastY);

}  // namespace quillon
