#include "display/sdl/sdl_x11.h"

#include <SDL_syswm.h>

#include <atomic>
#include <mutex>

#include "errors/error_numbers.h"
#include "errors/runtime_error.h"

namespace quillon {
namespace {

std::atomic<uint64_t> gIgnoredProtocolErrors{0};

int ignoreProtocolError(Display*, XErrorEvent*) {
  gIgnoredProtocolErrors.fetch_add(1, std::memory_order_relaxed);
  return 0;
}

// Xlib exits the process if this returns, so it never does. The abort path
// used from signal handlers fits: it runs on any thread (here the presenter,
// inside Xlib), does not wait for the presenter, and an ending already under
// way keeps its own status and message.
int endOnLostConnection(Display*) { endFromSignal(kIllegalFunctionCall); }

Display* displayOf(void* display) { return static_cast<Display*>(display); }

}  // namespace

void installXlibErrorHandlers() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    XSetErrorHandler(ignoreProtocolError);
    XSetIOErrorHandler(endOnLostConnection);
  });
}

uint64_t ignoredXProtocolErrors() { return gIgnoredProtocolErrors.load(std::memory_order_relaxed); }

X11Connection::X11Connection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
      info.subsystem == SDL_SYSWM_X11) {
    display_ = info.info.x11.display;
  }
}

int X11Connection::fd() const { return present() ? ConnectionNumber(displayOf(display_)) : -1; }

bool X11Connection::eventsWaiting() const {
  return present() && XEventsQueued(displayOf(display_), QueuedAfterFlush) > 0;
}

}  // namespace quillon
