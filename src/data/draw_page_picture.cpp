// A page's picture, drawn twice from its file: as an 8 x 8 thumbnail in the
// page's cell of the map page, and at full size centred on the background.
#include "data/draw_page_picture.h"

#include <algorithm>
#include <array>
#include <limits>

#include "data/picture.h"
#include "data/picture_drawing.h"
#include "data/progress_copies.h"
#include "data/record_reader.h"
#include "data/thumbnail_block.h"
#include "data/video_page_roles.h"
#include "display/framebuffer.h"
#include "display/page_drawing.h"

namespace quillon {
namespace {

constexpr int32_t kMapColumns = kScreenWidth / AA;  // the map's cells: 40 a row
constexpr int32_t kMissingPixelColour = 0;          // what a read past the file's end gives
constexpr int32_t kBlackCell = 0;

// Keeps a coordinate within one pixel of the page: whether a point or a box
// touches the page stays the same, and the value converts to float exactly.
float nearPage(int64_t value, int32_t size) {
  return static_cast<float>(std::clamp<int64_t>(value, -1, size));
}

void drawBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t colour) {
  fillBox(nearPage(x1, kScreenWidth), nearPage(y1, kScreenHeight), nearPage(x2, kScreenWidth),
          nearPage(y2, kScreenHeight), colour);
}

// The thumbnail: each pixel fills its block of the 8 x 8 cell at (cx, cy).
// A block's edges take exact 64-bit-significand arithmetic, so the spans of
// the first columns are worked out once per pass and the rows' once per row
// rather than for every pixel.
class ThumbnailPainter {
 public:
  static constexpr int32_t kRememberedColumns = 1024;

  ThumbnailPainter(int64_t cellX, int64_t cellY, int32_t width, int32_t height)
      : cx(cellX), cy(cellY), XS(width), YS(height) {
    const int32_t remembered = std::clamp(XS, 0, kRememberedColumns);
    for (int32_t T = 1; T <= remembered; ++T) {
      columnSpans[static_cast<std::size_t>(T - 1)] = thumbnailBlock(T, XS);
    }
  }

  int64_t cx;
  int64_t cy;
  int32_t XS;
  int32_t YS;

  void pixel(ProgressCopies& copies, int64_t T, int64_t TT, int32_t R) const {
    const BlockSpan across = column(T);
    const BlockSpan down = row(TT);
    box(copies, across, across, down, down, R);
  }
  // Blocks only grow with the column and row and neighbours share their edges,
  // so the blocks of a run of columns in one row cover one rectangle.
  void run(ProgressCopies& copies, int64_t firstT, int64_t lastT, int64_t TT, int32_t colour) {
    const BlockSpan down = row(TT);
    box(copies, column(firstT), column(lastT), down, down, colour);
    if (firstT == 1) zeroRowsThrough_ = down.last;
  }
  // After the file's end, whole rows of colour 0: a row whose block lies in
  // the cell rows already blackened by whole rows changes nothing. The first
  // row from TT on that reaches below them, or YS + 1.
  int64_t nextRowThatCanChange(int64_t TT) const {
    if (zeroRowsThrough_ == 0 || row(TT).last > zeroRowsThrough_) return TT;
    int64_t low = TT + 1;  // the row ends only grow: a binary search
    int64_t high = int64_t{YS} + 1;
    while (low < high) {
      const int64_t middle = low + (high - low) / 2;
      if (thumbnailBlock(static_cast<int32_t>(middle), YS).last > zeroRowsThrough_) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    return low;
  }

 private:
  void box(ProgressCopies& copies, BlockSpan left, BlockSpan right, BlockSpan top, BlockSpan bottom,
           int32_t colour) const {
    const int64_t x1 = cx + left.first - 1;
    const int64_t y1 = cy + top.first - 1;
    const int64_t x2 = cx + right.last - 1;
    const int64_t y2 = cy + bottom.last - 1;
    drawBox(x1, y1, x2, y2, colour);
    copies.drawn(x1, y1, x2, y2);
  }
  BlockSpan column(int64_t T) const {
    if (T >= 1 && T <= std::min(XS, kRememberedColumns)) {
      return columnSpans[static_cast<std::size_t>(T - 1)];
    }
    return thumbnailBlock(static_cast<int32_t>(T), XS);
  }
  BlockSpan row(int64_t TT) const {
    if (TT != spanRow) {
      rowSpan = thumbnailBlock(static_cast<int32_t>(TT), YS);
      spanRow = TT;
    }
    return rowSpan;
  }

  std::array<BlockSpan, kRememberedColumns> columnSpans{};
  // The row whose span was worked out last; the painter is used row by row.
  mutable int64_t spanRow = 0;
  mutable BlockSpan rowSpan{};
  // Cell rows up to this one were blackened by whole rows of missing pixels.
  int32_t zeroRowsThrough_ = 0;
};

// The full picture: pixel (T, TT) lands at (left + T - 1, top + TT - 1).
struct FullPicturePainter {
  int64_t left;
  int64_t top;
  int32_t XS;

  void pixel(ProgressCopies& copies, int64_t T, int64_t TT, int32_t R) const {
    const int64_t x = left + T - 1;
    const int64_t y = top + TT - 1;
    // A point off the page would be left out by setPixel anyway.
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
    setPixel(static_cast<float>(x), static_cast<float>(y), R);
    copies.drawn(x, y, x, y);
  }
  void run(ProgressCopies& copies, int64_t firstT, int64_t lastT, int64_t TT, int32_t colour) {
    const int64_t y = top + TT - 1;
    drawBox(left + firstT - 1, y, left + lastT - 1, y, colour);
    copies.drawn(left + firstT - 1, y, left + lastT - 1, y);
  }
  // Only rows that fall on the page can change it: the first such row from
  // TT on, or past the picture's last row.
  int64_t nextRowThatCanChange(int64_t TT) const {
    const int64_t pastLastRow = int64_t{kScreenHeight} - top + 1;
    const bool columnsOnPage = left < kScreenWidth && left + XS - 1 >= 0;
    if (!columnsOnPage || TT >= pastLastRow) return std::numeric_limits<int64_t>::max();
    return std::max(TT, 1 - top);
  }
};

// Finishes a pass whose file has no more fields, from pixel (T, TT) on.
// Every remaining pixel reads as colour 0, so each row is drawn as one run,
// and rows that cannot change the work page (off the page, or inside the
// thumbnail's already blackened rows) are passed over with their progress
// copies, which could show nothing new: the time follows the page, not the
// size the file claims.
template <typename Painter>
void finishWithMissingPixels(Painter& painter, ProgressCopies& copies, int32_t XS, int32_t YS,
                             int64_t T, int64_t TT) {
  if (T > 1) {
    painter.run(copies, T, XS, TT, kMissingPixelColour);
    copies.rowFinished(TT);
    ++TT;
  }
  const int64_t pastLastRow = int64_t{YS} + 1;
  while (TT <= YS) {
    const int64_t next =
        XS > 0 ? std::min(painter.nextRowThatCanChange(TT), pastLastRow) : pastLastRow;
    if (next > TT) {
      copies.rowsFinishedUntouched(TT, next - 1);
      TT = next;
      continue;
    }
    painter.run(copies, 1, XS, TT, kMissingPixelColour);
    copies.rowFinished(TT);
    ++TT;
  }
}

// Reads the picture row by row from the top, each row from the left; -1 is
// transparent. The counters are 64-bit so that a size of 2147483647 ends.
template <typename Painter>
void drawPass(Painter& painter, int32_t XS, int32_t YS, int32_t pass) {
  if (YS <= 0) return;
  ProgressCopies copies(pass, XS, YS);
  if (XS <= 0) {
    // Rows without pixels: only the progress rule acts.
    finishWithMissingPixels(painter, copies, XS, YS, 1, 1);
    return;
  }
  for (int64_t TT = 1; TT <= YS; ++TT) {
    for (int64_t T = 1; T <= XS; ++T) {
      if (slotAtEnd(kPictureSlot)) {
        finishWithMissingPixels(painter, copies, XS, YS, T, TT);
        return;
      }
      const int32_t R = readInteger(kPictureSlot);
      if (R != kTransparent) painter.pixel(copies, T, TT, R);
    }
    copies.rowFinished(TT);
  }
}

// The cell of page PL on the 40-column map; integer division truncates.
ThumbnailPainter thumbnailFor(int32_t PL, int32_t XS, int32_t YS) {
  const int64_t page = PL;
  return ThumbnailPainter(AA * (page % kMapColumns), DD * (page / kMapColumns), XS, YS);
}

// The picture's top-left pixel lies at (XP - floor(XS / 2), YP - floor(YS / 2)).
FullPicturePainter fullPictureFor(int32_t XS, int32_t YS) {
  const auto halfDown = [](int64_t size) { return size >= 0 ? size / 2 : -((1 - size) / 2); };
  return FullPicturePainter{XP - halfDown(XS), YP - halfDown(YS), XS};
}

}  // namespace

StepResult drawPagePicture(const StoryRoot& folder, int32_t PL, const std::string& F2, int32_t XX,
                           int32_t YY, VisitCounter countVisit, void* context) {
  StepResult step = guard(closeSlot(kPictureSlot), GuardedStep::ClosePictureSlot);
  if (step.failed()) return step;
  copyPage(kMapPage, kWorkPage);
  if (countVisit != nullptr) {
    step = countVisit(context);
    if (step.failed()) return step;
  }

  const std::string FL = F2;
  int32_t XS = XX;
  int32_t YS = YY;
  applySizeFromName(FL, XS, YS);
  const std::string path = picturePath(FL);

  ThumbnailPainter thumbnail = thumbnailFor(PL, XS, YS);
  drawBox(thumbnail.cx, thumbnail.cy, thumbnail.cx + AA - 1, thumbnail.cy + DD - 1, kBlackCell);
  step = guard(openForInput(folder, path, kPictureSlot), GuardedStep::OpenPicture);
  if (step.failed()) return step;
  drawPass(thumbnail, XS, YS, kThumbnailPass);
  copyPage(kWorkPage, kMapPage);
  step = guard(closeSlot(kPictureSlot), GuardedStep::ClosePicture);
  if (step.failed()) return step;

  copyPage(kBackgroundPage, kWorkPage);
  step = guard(openForInput(folder, path, kPictureSlot), GuardedStep::OpenPicture);
  if (step.failed()) return step;
  FullPicturePainter fullPicture = fullPictureFor(XS, YS);
  drawPass(fullPicture, XS, YS, kFullPicturePass);
  return guard(closeSlot(kPictureSlot), GuardedStep::ClosePicture);
}

}  // namespace quillon
