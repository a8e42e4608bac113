// The display record and drawing context, opening and closing the display,
// and the choice of work and visible page.
#include "display/framebuffer.h"
#include "display/display_lock.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "display/executable_path.h"
#include "display/font.h"
#include "display/front_end.h"
#include "display/palette.h"
#include "display/presenter.h"
#include "display/text_console.h"
#include "display/window_title.h"
#include "errors/error_numbers.h"
#include "errors/runtime_error.h"

namespace quillon {

namespace {

// Pages hold one byte per pixel, so no depth above 8 can be stored.
constexpr int32_t kMaxOneBytePixelDepth = 8;
// Depths from 15 to 32 pass isValidDepth, but openDisplay then refuses them as deeper than
// kMaxOneBytePixelDepth.
constexpr int32_t kValidDepths[] = {1, 2, 4, 8, 15, 16, 24, 32};
// setPages packs its result as visible page * 256 + work page; for example, visible 1 and work 3
// give 259.
constexpr uint32_t kVisiblePageFactor = 256;
constexpr uint8_t kDefaultForeground = 15;
constexpr uint8_t kDefaultBackground = 0;
// Far beyond the program's 16 pages of 64,000 bytes; refusing larger requests
// keeps a wild argument from exhausting memory.
constexpr uint64_t kMaxDisplayBytes = uint64_t{256} * 1024 * 1024;

// Swapped under the display lock, since the presenter reads it.
std::unique_ptr<DisplayRecord> gDisplay;
// Replaced by a fresh context on each successful open, with the clip rectangle set to cover the
// whole page.
DrawingContext gContext;
// The front end whose window belongs to the open display.
FrontEnd* gWindowFrontEnd = nullptr;
// Chosen on the first open that gets this far and kept for every later opening in the process.
std::string gWindowTitle;
bool gTitleChosen = false;
// Makes sure the display closer is registered only once, however many times a display is opened.
bool gCloserRegistered = false;

bool isValidDepth(int32_t depth) {
  return std::find(std::begin(kValidDepths), std::end(kValidDepths), depth) !=
         std::end(kValidDepths);
}

// Inside a signal handler only the front end's async-signal-safe closeFromSignal may run;
// closeDisplay would take the display lock and wait for the presenter.
void closeDisplayForEnding(bool inSignalHandler) {
  if (!inSignalHandler) {
    closeDisplay();
    return;
  }
  if (FrontEnd* frontEnd = currentFrontEnd()) {
    frontEnd->closeFromSignal();
  }
}

void registerDisplayCloserOnce() {
  if (!gCloserRegistered) {
    registerCloser(CloserStage::Display, closeDisplayForEnding);
    gCloserRegistered = true;
  }
}

// An empty path, as the web build always returns, falls back to kModuleName.
std::string chooseWindowTitle() {
  const std::string path = executablePath();
  return path.empty() ? std::string(kModuleName) : windowTitleFromPath(path);
}

// Every page starts with all bytes 0, so all pages are black.
std::unique_ptr<DisplayRecord> makeRecord(int32_t width, int32_t height, int32_t depth,
                                          int32_t pageCount) {
  // A failed allocation becomes nullptr, so openDisplay reports kIllegalFunctionCall instead of
  // throwing.
  try {
    auto record = std::make_unique<DisplayRecord>();
    record->width = width;
    record->height = height;
    record->depth = depth;
    record->bytesPerPixel = 1;
    record->pitch = width;
    record->pageCount = pageCount;
    const std::size_t pageBytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // For example, 320x200 with 16 pages gives 16 separate vectors of 64,000 zero bytes.
    record->pages.assign(static_cast<std::size_t>(pageCount), std::vector<uint8_t>(pageBytes, 0));
    record->visiblePage = 0;
    record->changedRows.assign(static_cast<std::size_t>(height), 0);
    // The text grid counts whole cells only: 320 / 8 gives 40 columns and 200 / 8 gives 25 rows,
    // and leftover pixels lie outside it.
    record->textColumns = width / kFontCellSize;
    record->textRows = height / kFontCellSize;
    return record;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The caller holds the display lock, since the presenter reads these flags.
void markAllRowsChanged(DisplayRecord& display) {
  std::fill(display.changedRows.begin(), display.changedRows.end(), uint8_t{1});
  noteDisplayChangedLocked();
}

bool isPage(const DisplayRecord& display, int32_t page) {
  return page >= 0 && page < display.pageCount;
}

int32_t openDisplay(int32_t width, int32_t height, int32_t depth, int32_t pageCount,
                    const Palette& palette) {
  if (width <= 0 || height <= 0 || !isValidDepth(depth)) {
    return kIllegalFunctionCall;
  }
  // A page count of zero or less still opens one page.
  pageCount = std::max(pageCount, 1);
  // Pages hold one byte per pixel; deeper modes are refused rather than
  // pretended.
  if (depth > kMaxOneBytePixelDepth) {
    return kIllegalFunctionCall;
  }
  // The product is formed in 64 bits so it can't wrap; 320 * 200 * 16 is 1,024,000 bytes, well
  // under the limit.
  const uint64_t totalBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) *
                              static_cast<uint64_t>(pageCount);
  if (totalBytes > kMaxDisplayBytes) {
    return kIllegalFunctionCall;
  }

  registerDisplayCloserOnce();
  // The old window and presenter go first, so if any later step fails, no display is left open.
  closeDisplay();
  std::unique_ptr<DisplayRecord> record = makeRecord(width, height, depth, pageCount);
  if (!record) {
    return kIllegalFunctionCall;
  }
  if (!gTitleChosen) {
    gWindowTitle = chooseWindowTitle();
    gTitleChosen = true;
  }
  FrontEnd* frontEnd = currentFrontEnd();
  if (frontEnd == nullptr) {
    return kIllegalFunctionCall;
  }
  {
    // The record is installed under the lock before the window opens, so the new presenter finds
    // it.
    DisplayLock lock;
    gDisplay = std::move(record);
  }
  // On failure the record is dropped and gWindowFrontEnd stays nullptr, so closeDisplay won't call
  // closeWindow on a window that never opened.
  if (frontEnd->openWindow(gWindowTitle, width, height, depth, false) != kWindowOpened) {
    DisplayLock lock;
    gDisplay.reset();
    return kIllegalFunctionCall;
  }
  gWindowFrontEnd = frontEnd;

  {
    DisplayLock lock;
    gDisplay->palette = palette;
    // Each palette entry is passed on while the lock is still held.
    for (std::size_t i = 0; i < palette.size(); ++i) {
      setWindowPalette(static_cast<int32_t>(i), palette[i].r, palette[i].g, palette[i].b);
    }
    gDisplay->visiblePage = 0;
  }
  gContext = DrawingContext{};
  gContext.workPage = 0;
  gContext.clipLeft = 0;
  gContext.clipTop = 0;
  gContext.clipWidth = width;
  gContext.clipHeight = height;
  gContext.foreground = kDefaultForeground;
  gContext.background = kDefaultBackground;
  // The console is sized to the same text grid as the record.
  resetConsole(width / kFontCellSize, height / kFontCellSize);
  return kNoError;
}

}  // namespace

DisplayRecord* currentDisplay() { return gDisplay.get(); }

DrawingContext& drawingContext() { return gContext; }

int32_t openScreen(int32_t width, int32_t height, int32_t depth, int32_t pageCount) {
  return openDisplay(width, height, depth, pageCount, defaultPalette());
}

int32_t resetScreen() {
  return openDisplay(kScreenWidth, kScreenHeight, kResetDepth, kResetPageCount,
                     sixteenColourPalette());
}

void closeDisplay() {
  // Calling it when no display is open does nothing.
  if (!gDisplay) {
    return;
  }
  // The presenter must have stopped before the pages it reads go away.
  if (gWindowFrontEnd != nullptr) {
    gWindowFrontEnd->closeWindow();
    gWindowFrontEnd = nullptr;
  }
  // The record leaves gDisplay under the lock, but its pages are freed when `old` goes out of
  // scope, after the lock is released.
  std::unique_ptr<DisplayRecord> old;
  {
    DisplayLock lock;
    old = std::move(gDisplay);
  }
}

int32_t setPages(int32_t work, int32_t visible) {
  DisplayRecord* display = gDisplay.get();
  if (display == nullptr) {
    return kSetPagesWithoutDisplay;
  }
  // Wrapped so that page counts far beyond 16 can't overflow the result.
  const int32_t previous =
      static_cast<int32_t>(static_cast<uint32_t>(display->visiblePage) * kVisiblePageFactor +
                           static_cast<uint32_t>(gContext.workPage));
  // When both arguments are negative, both pages are set to 0.
  if (work < 0 && visible < 0) {
    work = 0;
    visible = 0;
  }
  // A page number out of range is ignored without an error, and the previous pages are still
  // returned.
  if (isPage(*display, work)) {
    gContext.workPage = work;
  }
  // Only a switch to a different page marks every row changed, since the whole visible image then
  // differs.
  if (isPage(*display, visible) && visible != display->visiblePage) {
    DisplayLock lock;
    display->visiblePage = visible;
    markAllRowsChanged(*display);
  }
  return previous;
}

void markWorkRowsChanged(int32_t y1, int32_t y2) {
  DisplayRecord* display = gDisplay.get();
  // Drawing on a hidden page needs no redraw.
  if (display == nullptr || gContext.workPage != display->visiblePage) {
    return;
  }
  // Clamped to the page: y1 -5 and y2 300 on a 200-row page mark rows 0 to 199.
  y1 = std::max(y1, 0);
  y2 = std::min(y2, display->height - 1);
  if (y1 > y2) {
    return;
  }
  std::fill(display->changedRows.begin() + y1, display->changedRows.begin() + y2 + 1, uint8_t{1});
  noteDisplayChangedLocked();
}

}  // namespace quillon
