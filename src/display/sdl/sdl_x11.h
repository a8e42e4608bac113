#pragma once
// The X11 side of the SDL window, the one place that sees Xlib: the
// program's own Xlib error handlers, and the X connection the presenter
// sleeps on.
#include <SDL.h>

#include <cstdint>

namespace quillon {

// Installs, once per process, handlers in place of Xlib's defaults, which
// print to standard error and exit(1):
// - a protocol error (a request that names a window already destroyed, ...)
//   is counted and otherwise ignored: the window only shows pictures, and no
//   such error is worth ending a story for;
// - losing the connection (the X server ended or dropped the client) ends
//   the program as a display that can't be opened does, with error 1,
//   through the abort path without a location: the player cannot go on
//   without its window.
// Call before SDL initialises its X11 video driver: SDL keeps the handler it
// finds, calls it from its own, and puts it back when video quits, so ours
// stays in force for the whole process.
void installXlibErrorHandlers();
// Protocol errors ignored so far.
uint64_t ignoredXProtocolErrors();

// The X connection under an SDL window; absent for other video drivers.
class X11Connection {
 public:
  explicit X11Connection(SDL_Window* window);
  bool present() const { return display_ != nullptr; }
  // The socket poll() watches for the window's events.
  int fd() const;
  // Flushes buffered requests and tells whether events wait in Xlib's queue
  // or on the socket. Events that Xlib read while waiting for a reply sit in
  // its queue, where poll() on the socket can't see them.
  bool eventsWaiting() const;

 private:
  void* display_ = nullptr;  // Display*, kept out of this header
};

}  // namespace quillon
