#pragma once
// The window behind one small interface; openScreen and resetScreen use it.
#include <cstdint>
#include <string>

namespace quillon {

// What openWindow returns: 0 when the window is open and its presenter runs,
// anything else when no window could be opened.
inline constexpr int32_t kWindowOpened = 0;
inline constexpr int32_t kWindowNotOpened = 1;

// Threads: the story thread (the one that runs the story and draws) makes
// every call but closeFromSignal. A front end's presenter thread, which it
// starts itself, calls none of these: it shares the visible page, the palette
// and the key queue with the story only under the display lock.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Opens the window and starts its presenter: kWindowOpened, or
  // kWindowNotOpened when no window could be opened. Called on the story
  // thread by openScreen and resetScreen. It may be called again after
  // closeWindow, any number of times (Escape's reset opens a second window):
  // each opening starts afresh with a new window and a new presenter. A
  // window still open is closed first.
  virtual int32_t openWindow(const std::string& title, int32_t width, int32_t height, int32_t depth,
                             bool fullScreen) = 0;
  // Stops the presenter and waits for it, then closes the window; harmless
  // when none is open. Called on the story thread by closeDisplay: before
  // a re-opening, when a story run ends, and by the program's ending. Once it
  // returns, nothing of the front end reads the display's pages.
  virtual void closeWindow() = 0;
  // Sounds the 1000 Hz, 250 ms bell without blocking the caller. Called on
  // the story thread while printing, for each byte 7 of the text.
  virtual void beep() = 0;
  // Async-signal-safe part of closing, for the fatal-signal path (restoring
  // what the process exit would not restore by itself). Called inside a
  // signal handler, on whichever thread took the fatal signal, while any
  // other call may be under way; the process exits right after.
  virtual void closeFromSignal() {}
};

// The front end the display opens; nullptr means no window can be opened.
void setFrontEnd(FrontEnd* frontEnd);
FrontEnd* currentFrontEnd();

}  // namespace quillon
