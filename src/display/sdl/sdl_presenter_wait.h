#pragma once
// How the presenter thread sleeps between passes. It never uses SDL's own
// waiting (SDL_WaitEvent*): while SDL waits, it names the window as the
// target of wake-up events, and any event queued meanwhile (a key release)
// makes it send one to that window over a second X connection, which the
// server may handle after the window's destruction on the first: an X error
// at a quick ending. Instead the presenter sleeps in poll() on the window's
// X connection and on its wake-up pipe, so SDL never sends a wake-up event.
// Other video drivers have no connection to watch here: there the presenter
// pumps SDL's events every pass interval, and still wakes at once for
// display changes.
#include <SDL.h>

#include <chrono>
#include <optional>

#include "display/sdl/sdl_x11.h"
#include "display/sdl/wake_up_pipe.h"

namespace quillon {

class PresenterWait {
 public:
  PresenterWait(SDL_Window* window, const WakeUpPipe& wakeUp);

  // Sleeps until the window's connection has input, the pipe is signalled or
  // `limit` has passed (no limit when empty). Returns at once when events
  // are already waiting in SDL's or Xlib's queue.
  void sleep(std::optional<std::chrono::steady_clock::duration> limit);

  // False when the presenter has to pump SDL's events every pass interval.
  bool watchesWindowEvents() const;

 private:
  X11Connection x11_;
  const WakeUpPipe& wakeUp_;
};

}  // namespace quillon
