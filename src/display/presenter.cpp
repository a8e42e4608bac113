// The presentation pass: the changed rows of the visible page, converted
// through the window's palette into the image a window shows.
#include "display/presenter.h"
#include "display/framebuffer.h"

#include <algorithm>

namespace quillon {

namespace {

// The colours handed to the window; guarded by the display mutex.
struct WindowPalette {
  // Entries are written by setWindowPaletteLocked. The presenter copies the whole table into its
  // own snapshot on its next pass.
  Palette colours{};
  // When set, the next pass takes the new table and reconverts every row.
  bool changed = false;
};
WindowPalette gWindowPalette;

// What the presenter has not shown yet; guarded by the display mutex.
struct PresenterRequests {
  bool changes = false;  // the wake-up has been called for them
  bool prompt = false;   // show them without waiting for the pass interval
  // Null when no window is registered. Changes are still recorded and are picked up by the next
  // pass.
  PresenterWakeUp wakeUp = nullptr;
  void* context = nullptr;

  // Without a registered wake-up nothing is called, but the request flags stay set.
  void wake() const {
    if (wakeUp != nullptr) {
      wakeUp(context);
    }
  }
};
PresenterRequests gRequests;

constexpr int32_t kPaletteEntries = 256;

// Example: Rgb{0x12, 0x34, 0x56} gives 0x00123456.
uint32_t pixelFromRgb(const Rgb& colour) {
  return (uint32_t{colour.r} << 16) | (uint32_t{colour.g} << 8) | uint32_t{colour.b};
}

// Returns the first and last flagged rows. Rows between them are converted whether flagged or not.
// Example: flags 0,1,0,0,1,0 give {1, 4}. With no flag set the result is the empty span {0, -1}.
RowSpan changedSpan(const std::vector<uint8_t>& flags) {
  const auto first = std::find(flags.begin(), flags.end(), uint8_t{1});
  if (first == flags.end()) {
    return {};
  }
  const auto last = std::find(flags.rbegin(), flags.rend(), uint8_t{1});
  return {static_cast<int32_t>(first - flags.begin()),
          static_cast<int32_t>(flags.rend() - last - 1)};
}

}  // namespace

void setPresenterWakeUp(PresenterWakeUp wakeUp, void* context) {
  DisplayLock lock;
  gRequests.wakeUp = wakeUp;
  gRequests.context = context;
}

// Clearing is allowed only for the context that registered, so a window that closes after a newer
// one has registered doesn't remove the newer wake-up.
void clearPresenterWakeUp(void* context) {
  DisplayLock lock;
  if (gRequests.context == context) {
    gRequests.wakeUp = nullptr;
    gRequests.context = nullptr;
  }
}

// Only the first change since the last pass calls the wake-up. presentPassLocked clears `changes`,
// which re-arms it.
void noteDisplayChangedLocked() {
  if (!gRequests.changes) {
    gRequests.changes = true;
    gRequests.wake();
  }
}

// A prompt pass is requested only while changes are pending, and only once per pass.
void requestPromptPassLocked() {
  if (gRequests.changes && !gRequests.prompt) {
    gRequests.prompt = true;
    gRequests.wake();
  }
}

// Example: with the last pass at t and nothing prompt, the next pass is due at t+10 ms. With a
// prompt request it is due now if that comes sooner. Nothing pending and no redraw wanted gives
// nullopt.
std::optional<PassSchedule::Clock::time_point> PassSchedule::nextPassLocked(
    bool redrawWanted) const {
  if (currentDisplay() == nullptr || (!gRequests.changes && !redrawWanted)) {
    return std::nullopt;
  }
  const Clock::time_point paced = lastPass_ + kPassInterval;
  return gRequests.prompt ? std::min(paced, Clock::now()) : paced;
}

void setWindowPaletteLocked(int32_t index, uint8_t r, uint8_t g, uint8_t b) {
  // An index outside 0 to 255 is ignored and sets no flag.
  if (index < 0 || index >= kPaletteEntries) {
    return;
  }
  gWindowPalette.colours[static_cast<std::size_t>(index)] = Rgb{r, g, b};
  gWindowPalette.changed = true;
  noteDisplayChangedLocked();
}

void setWindowPalette(int32_t index, uint8_t r, uint8_t g, uint8_t b) {
  DisplayLock lock;
  setWindowPaletteLocked(index, r, g, b);
}

// The request flags are cleared first, so a change noted after this pass starts wakes the
// presenter again. Palette and size changes force every row to be converted. The flags are cleared
// at the end.
RowSpan Presenter::presentPassLocked() {
  gRequests.changes = false;
  gRequests.prompt = false;
  DisplayRecord* display = currentDisplay();
  if (display == nullptr) {
    return {};
  }
  if (display->width != width_ || display->height != height_) {
    width_ = display->width;
    height_ = display->height;
    // A new size gives a zeroed image and makes every row count as changed.
    image_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    allChanged_ = true;
  }
  if (gWindowPalette.changed) {
    palette_ = gWindowPalette.colours;
    gWindowPalette.changed = false;
    allChanged_ = true;
  }
  // With height 0, the full span is {0, -1}, which is empty.
  const RowSpan span = allChanged_ ? RowSpan{0, height_ - 1} : changedSpan(display->changedRows);
  const auto& page = display->pages[static_cast<std::size_t>(display->visiblePage)];
  const auto width = static_cast<std::size_t>(width_);
  const auto pitch = static_cast<std::size_t>(display->pitch);
  for (int32_t y = span.first; y <= span.last; ++y) {
    const auto row = static_cast<std::size_t>(y);
    const uint8_t* source = page.data() + row * pitch;
    uint32_t* target = image_.data() + row * width;
    for (std::size_t x = 0; x < width; ++x) {
      // Conversion uses the presenter's palette snapshot, not the display's own palette.
      target[x] = pixelFromRgb(palette_[source[x]]);
    }
  }
  // Every flag set lies within the span just converted, so clearing all of them loses nothing.
  std::fill(display->changedRows.begin(), display->changedRows.end(), uint8_t{0});
  allChanged_ = false;
  return span;
}

}  // namespace quillon
