#pragma once
// The progress display of one picture pass: after every fourth row of a
// picture of more than 576 pixels the work page is shown on the visible page.
// Only what the window would show counts, so a copy that would leave the
// visible page as it is is skipped, and a copy brings over only the rows that
// were drawn on since the last one: a picture far taller than the page costs
// copies only where drawing changes what is seen.
#include <cstdint>

namespace quillon {

inline constexpr int64_t kProgressRowStep = 4;
inline constexpr int32_t kProgressPixelLimit = 576;

// Whether a picture XS x YS is shown while it is drawn: its pixel count, a
// product that wraps as a 32-bit integer, is greater than 576.
bool showsProgress(int32_t XS, int32_t YS);

class ProgressCopies {
 public:
  // At the start of a pass the visible page may differ anywhere.
  ProgressCopies(int32_t pass, int32_t XS, int32_t YS);

  // Drawing touched the work page within x1..x2, y1..y2 (page pixels, both
  // ends included, clipped here to the page).
  void drawn(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
  // Row TT of the pass is finished.
  void rowFinished(int64_t TT);
  // Rows first..last were finished without touching the work page.
  void rowsFinishedUntouched(int64_t first, int64_t last);

 private:
  void showIfChanged(int64_t TT);
  bool workDiffersFromVisible() const;

  int32_t pass_;
  bool shows_;
  // Outside this box the work page equals the visible page; empty when
  // left_ > right_.
  int32_t left_;
  int32_t top_;
  int32_t right_;
  int32_t bottom_;
};

}  // namespace quillon
