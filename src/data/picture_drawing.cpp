// The copies that show a picture while it is drawn, and who is told of them.
#include "data/picture_drawing.h"

#include <algorithm>

#include "data/video_page_roles.h"
#include "display/framebuffer.h"
#include "display/page_drawing.h"

namespace quillon {
namespace {

VisibleCopyObserver gObserver = nullptr;
void* gObserverContext = nullptr;

}  // namespace

void setVisibleCopyObserver(VisibleCopyObserver observer, void* context) {
  gObserver = observer;
  gObserverContext = context;
}

void showDrawingSoFar(int32_t pass, int64_t row) {
  copyPage(kWorkPage, kVisiblePage);
  if (gObserver != nullptr) gObserver(gObserverContext, pass, row);
}

void showDrawingSoFar(int32_t pass, int64_t row, int32_t firstY, int32_t lastY) {
  // copyPage keeps to the clip rectangle, so narrowing it to the rows for the
  // copy copies and marks only them.
  DrawingContext& context = drawingContext();
  const DrawingContext whole = context;
  const int32_t top = std::max(firstY, whole.clipTop);
  const int32_t bottom = std::min(lastY, whole.clipTop + whole.clipHeight - 1);
  if (top <= bottom) {
    context.clipTop = top;
    context.clipHeight = bottom - top + 1;
    copyPage(kWorkPage, kVisiblePage);
    context = whole;
  }
  if (gObserver != nullptr) gObserver(gObserverContext, pass, row);
}

}  // namespace quillon
