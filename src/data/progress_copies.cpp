// Progress copies of a picture pass, skipped where they would change nothing.
#include "data/progress_copies.h"

#include <algorithm>
#include <cstring>

#include "data/picture_drawing.h"
#include "data/video_page_roles.h"
#include "display/display_lock.h"
#include "display/framebuffer.h"

namespace quillon {

bool showsProgress(int32_t XS, int32_t YS) {
  const auto product = static_cast<int32_t>(static_cast<uint32_t>(XS) * static_cast<uint32_t>(YS));
  return product > kProgressPixelLimit;
}

ProgressCopies::ProgressCopies(int32_t pass, int32_t XS, int32_t YS)
    : pass_(pass),
      shows_(showsProgress(XS, YS)),
      left_(0),
      top_(0),
      right_(kScreenWidth - 1),
      bottom_(kScreenHeight - 1) {}

void ProgressCopies::drawn(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  x1 = std::max<int64_t>(x1, 0);
  y1 = std::max<int64_t>(y1, 0);
  x2 = std::min<int64_t>(x2, kScreenWidth - 1);
  y2 = std::min<int64_t>(y2, kScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  if (left_ > right_) {
    left_ = static_cast<int32_t>(x1);
    top_ = static_cast<int32_t>(y1);
    right_ = static_cast<int32_t>(x2);
    bottom_ = static_cast<int32_t>(y2);
    return;
  }
  left_ = std::min(left_, static_cast<int32_t>(x1));
  top_ = std::min(top_, static_cast<int32_t>(y1));
  right_ = std::max(right_, static_cast<int32_t>(x2));
  bottom_ = std::max(bottom_, static_cast<int32_t>(y2));
}

void ProgressCopies::rowFinished(int64_t TT) {
  if (shows_ && TT % kProgressRowStep == 0) showIfChanged(TT);
}

void ProgressCopies::rowsFinishedUntouched(int64_t first, int64_t last) {
  if (!shows_ || first > last) return;
  // After the first copy among these rows both pages are equal, and nothing
  // is drawn until `last`: every later copy would change nothing.
  const int64_t firstShown = (first + kProgressRowStep - 1) / kProgressRowStep * kProgressRowStep;
  if (firstShown <= last) showIfChanged(firstShown);
}

void ProgressCopies::showIfChanged(int64_t TT) {
  if (left_ > right_) return;
  if (workDiffersFromVisible()) showDrawingSoFar(pass_, TT, top_, bottom_);
  left_ = 1;
  right_ = 0;
}

// Only this thread writes the pages; the lock keeps the rule that the
// visible page is read under it.
bool ProgressCopies::workDiffersFromVisible() const {
  DisplayLock lock;
  const DisplayRecord* display = currentDisplay();
  const auto needed = static_cast<std::size_t>(std::max(kWorkPage, kVisiblePage));
  if (display == nullptr || display->pages.size() <= needed || display->width < kScreenWidth ||
      display->height < kScreenHeight) {
    return true;
  }
  const std::vector<uint8_t>& work = display->pages[static_cast<std::size_t>(kWorkPage)];
  const std::vector<uint8_t>& visible = display->pages[static_cast<std::size_t>(kVisiblePage)];
  const auto width = static_cast<std::size_t>(right_ - left_ + 1);
  for (int32_t y = top_; y <= bottom_; ++y) {
    const auto offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(display->pitch) +
                        static_cast<std::size_t>(left_);
    if (std::memcmp(work.data() + offset, visible.data() + offset, width) != 0) return true;
  }
  return false;
}

}  // namespace quillon
