#pragma once
// What the picture renderings share: the copies of the work page onto the
// visible page that show drawing as it goes on, and who is told of them.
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

// Told after each copy of the work page onto the visible page made while a
// picture is drawn: pass 0 for the background's tile rows, 1 for the map
// thumbnail and 2 for the full picture, with the row just finished. A page
// picture's copy that would leave the visible page as it is is not made and
// not told. Lets tools and tests follow what the window shows during drawing;
// nullptr for none.
using VisibleCopyObserver = void (*)(void* context, int32_t pass, int64_t row);
void setVisibleCopyObserver(VisibleCopyObserver observer, void* context);

}  // namespace quillon
