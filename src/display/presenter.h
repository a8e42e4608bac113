#pragma once
// The presentation pass shared by every front end: takes palette changes,
// converts the changed-row span of the visible page to RGB and clears the flags.
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "display/display_lock.h"
#include "display/palette.h"

namespace quillon {

struct RowSpan {
  int32_t first = 0;
  int32_t last = -1;  // empty when last < first
  bool empty() const { return last < first; }
};

// Hands one palette entry to the presenter and sets "palette changed".
void setWindowPalette(int32_t index, uint8_t r, uint8_t g, uint8_t b);
// The same for a caller that already holds displayMutex() (a presenter pass).
void setWindowPaletteLocked(int32_t index, uint8_t r, uint8_t g, uint8_t b);

// Waking the presenter. The display notes every change a window has to show
// (rows of the visible page, the visible page itself, the palette) under the
// display lock; only the first change since the presenter's last pass calls
// the wake-up, so a picture drawn pixel by pixel costs one wake-up per pass.
// The wake-up runs on the drawing thread with the display lock held: it must
// only signal.
using PresenterWakeUp = void (*)(void* context);
// Registers the open window's presenter, replacing any other.
void setPresenterWakeUp(PresenterWakeUp wakeUp, void* context);
// Removes the registration if `context` made it.
void clearPresenterWakeUp(void* context);
// Caller holds the display lock.
void noteDisplayChangedLocked();
// The program has stopped drawing for now (it waits for a key): what it drew
// is shown at once instead of at the next paced pass. Caller holds the lock.
void requestPromptPassLocked();

// Pass interval while changes keep coming.
inline constexpr std::chrono::milliseconds kPassInterval{10};

// When the next presentation pass is due: at once for the first change after
// a quiet spell and when the program waits for a key; while changes keep
// coming, at most one pass per kPassInterval, so a progress display or a
// picture of a million rows costs a pass per interval, not one per copy.
class PassSchedule {
 public:
  using Clock = std::chrono::steady_clock;
  // Caller holds the display lock. `redrawWanted`: the presenter has a redraw
  // of its own to make (window events). Empty when nothing waits to be shown.
  std::optional<Clock::time_point> nextPassLocked(bool redrawWanted) const;
  void passMade(Clock::time_point at) { lastPass_ = at; }

 private:
  Clock::time_point lastPass_{};
};

class Presenter {
 public:
  // Caller holds displayMutex(). Converts rows of the visible page whose flags
  // are set (or all rows after a palette change or markAllChanged) into the
  // 0xRRGGBB image and returns the span it converted.
  RowSpan presentPassLocked();
  // Forces the next pass to convert every row (activation, mode switch).
  void markAllChanged() { allChanged_ = true; }
  bool redrawWanted() const { return allChanged_; }
  // The image a window would show: width*height pixels, 0x00RRGGBB.
  const std::vector<uint32_t>& image() const { return image_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

 private:
  std::vector<uint32_t> image_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  Palette palette_{};
  bool allChanged_ = true;
};

}  // namespace quillon
