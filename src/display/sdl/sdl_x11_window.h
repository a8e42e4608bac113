#pragma once
// What only the X server can tell of an SDL window, and the frame hints SDL
// has no call for. For windows of other video drivers nothing is done and
// nothing can be told.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

namespace quillon {

struct WindowSize {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const WindowSize&) const = default;
};

// SDL is showing its windows through X11.
bool usingX11();

// The client area's size as the server has it once it has handled every
// request made so far; nothing when the server can't be asked.
std::optional<WindowSize> serverClientSize(SDL_Window* window);

// False when no window manager that makes windows full screen on request (an
// EWMH one listing the full-screen state) runs; true when it can't be told.
bool windowManagerOffersFullScreen(SDL_Window* window);

// The Xft.dpi setting of the X resources (the RESOURCE_MANAGER property the
// desktop sets on the root window) of the window's display; nothing when it
// is not set or the window is not an X11 one.
std::optional<std::string> x11XftDpi(SDL_Window* window);
// Asks the server to map the window, which a window manager may hold back;
// false when there is nothing to wait for (the window is already mapped, or
// belongs to another video driver).
bool requestMap(SDL_Window* window);
// Takes the window's MapNotify out of the event queue, where SDL's show call
// would have waited for it; false while it has not come.
bool takeMapNotify(SDL_Window* window);

// Frame hints for a window of one size that still offers a maximise button.
// Window managers offer maximising only to windows they may resize, so the
// window is resizable in name, with a minimum and base size of its own size
// and a resize step larger than any screen, and Motif hints asking for no
// resize handles.
void setOneSizeFrameHints(SDL_Window* window, int32_t width, int32_t height);

}  // namespace quillon
