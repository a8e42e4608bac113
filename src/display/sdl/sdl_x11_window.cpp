/*
 * Reaches past SDL to the X server behind an SDL window. Each public call first gets the window's
 * Display and Window from SDL's window-manager info, and returns a fixed answer when the window is
 * not an X11 one. The queries read window attributes, root-window properties or the resource
 * string the connection holds. requestMap sends a map request without waiting, and takeMapNotify
 * later removes that window's MapNotify from Xlib's queue without blocking. setOneSizeFrameHints
 * writes both the ICCCM size hints and the Motif hints, then flushes so the window manager gets
 * them at once.
 */
#include "display/sdl/sdl_x11_window.h"

#include <SDL_syswm.h>
// After SDL_syswm.h, which brings Xlib in.
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <string_view>

namespace quillon {
namespace {

// X window sides are 16-bit: a step this large leaves no other size.
constexpr int kResizeStepLargerThanAnyScreen = 32767;

// _MOTIF_WM_HINTS: five 32-bit items, which Xlib passes as longs.
struct MotifHints {
  unsigned long flags;
  unsigned long functions;
  unsigned long decorations;
  long inputMode;
  unsigned long status;
};
// Bits of `flags`, telling the window manager which of the following fields to read.
constexpr unsigned long kMotifFunctionsGiven = 1ul << 0;
constexpr unsigned long kMotifDecorationsGiven = 1ul << 1;
// Bits of `functions`; the decoration bits below reuse the same values but go in the `decorations`
// field.
constexpr unsigned long kMotifResize = 1ul << 1;
constexpr unsigned long kMotifMove = 1ul << 2;
constexpr unsigned long kMotifMinimize = 1ul << 3;
constexpr unsigned long kMotifMaximize = 1ul << 4;
constexpr unsigned long kMotifClose = 1ul << 5;
// Bits of `decorations`: border, title, menu and the two buttons are asked for, and no
// resize-handle bit is among them, which is how the handles go.
constexpr unsigned long kMotifBorder = 1ul << 1;
constexpr unsigned long kMotifTitle = 1ul << 3;
constexpr unsigned long kMotifMenu = 1ul << 4;
constexpr unsigned long kMotifMinimizeButton = 1ul << 5;
constexpr unsigned long kMotifMaximizeButton = 1ul << 6;
// A count of items, not bytes: XChangeProperty counts format-32 items, each held in a long, which
// is why the struct uses longs.
constexpr int kMotifHintItems = 5;

struct X11Window {
  Display* display = nullptr;
  Window window = 0;
};

// SDL_GetWindowWMInfo needs the caller's SDL version filled in first. A null window, a failed
// query or another driver all give nothing, and each caller below turns that into its own
// fallback.
std::optional<X11Window> x11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  return X11Window{info.info.x11.display, info.info.x11.window};
}

// Whether a list property of the root window holds `wanted`, or any item at
// all when `wanted` is None.
bool rootListHolds(Display* display, const char* property, Atom wanted) {
  // Asked with only_if_exists: an atom the server has never interned cannot name a root property,
  // so none is created just to ask.
  const Atom name = XInternAtom(display, property, True);
  if (name == None) {
    return false;
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Reads at most this many items; a longer list is judged on its first 4096 only, since `after`
  // is not checked.
  constexpr long kMostItems = 4096;
  if (XGetWindowProperty(display, DefaultRootWindow(display), name, 0, kMostItems, False,
                         AnyPropertyType, &type, &format, &count, &after, &data) != Success ||
      data == nullptr) {
    return false;
  }
  bool found = false;
  // A property of another format, or an empty list (count zero), counts as not holding the item.
  if (format == 32) {
    // Format-32 items arrive as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) {
      found = wanted == None || items[i] == wanted;
    }
  }
  XFree(data);
  return found;
}

// Predicate for XCheckIfEvent; the window arrives through the XPointer argument as a pointer to a
// Window.
Bool isMapNotifyOf(Display* /*display*/, XEvent* event, XPointer window) {
  return event->type == MapNotify && event->xmap.window == *reinterpret_cast<Window*>(window)
             ? True
             : False;
}

}  // namespace

bool usingX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::string_view(driver) == "x11";
}

std::optional<WindowSize> serverClientSize(SDL_Window* window) {
  const std::optional<X11Window> x11 = x11WindowOf(window);
  if (!x11.has_value()) {
    return std::nullopt;
  }
  // XSync waits until the server has handled every request queued so far, so the size read
  // afterwards includes resizes already sent.
  XSync(x11->display, False);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(x11->display, x11->window, &attributes) == 0) {
    return std::nullopt;
  }
  return WindowSize{attributes.width, attributes.height};
}

bool windowManagerOffersFullScreen(SDL_Window* window) {
  const std::optional<X11Window> x11 = x11WindowOf(window);
  if (!x11.has_value()) {
    return true;
  }
  Display* display = x11->display;
  const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  // An EWMH window manager names its check window on the root window, and
  // lists the states it supports.
  return fullScreen != None && rootListHolds(display, "_NET_SUPPORTING_WM_CHECK", None) &&
         rootListHolds(display, "_NET_SUPPORTED", fullScreen);
}

std::optional<std::string> x11XftDpi(SDL_Window* window) {
  const std::optional<X11Window> x11 = x11WindowOf(window);
  if (!x11.has_value()) {
    return std::nullopt;
  }
  // The property as the server held it when the connection opened; without
  // it, no setting (a file such as ~/.Xdefaults is not the desktop's).
  const char* resources = XResourceManagerString(x11->display);
  if (resources == nullptr) {
    return std::nullopt;
  }
  // Must run before any other Xrm call builds or reads a database.
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (database == nullptr) {
    return std::nullopt;
  }
  std::optional<std::string> dpi;
  char* type = nullptr;
  XrmValue value{};
  // The value's bytes belong to the database, so they are copied into a string before it is
  // destroyed.
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) == True &&
      value.addr != nullptr) {
    dpi = std::string(value.addr);
  }
  XrmDestroyDatabase(database);
  return dpi;
}

bool requestMap(SDL_Window* window) {
  const std::optional<X11Window> x11 = x11WindowOf(window);
  if (!x11.has_value()) {
    return false;
  }
  XWindowAttributes attributes{};
  // A failed attribute query falls through and still maps; only a window seen as viewable or
  // unviewable returns false.
  if (XGetWindowAttributes(x11->display, x11->window, &attributes) != 0 &&
      attributes.map_state != IsUnmapped) {
    return false;
  }
  XMapRaised(x11->display, x11->window);
  XFlush(x11->display);
  return true;
}

bool takeMapNotify(SDL_Window* window) {
  std::optional<X11Window> x11 = x11WindowOf(window);
  if (!x11.has_value()) {
    // Not an X11 window: the notify counts as taken, so no one waits for it.
    return true;
  }
  XEvent event;
  // XCheckIfEvent removes only the first matching event and returns at once when none is queued,
  // leaving every other event in its order.
  return XCheckIfEvent(x11->display, &event, isMapNotifyOf,
                       reinterpret_cast<XPointer>(&x11->window)) == True;
}

void setOneSizeFrameHints(SDL_Window* window, int32_t width, int32_t height) {
  const std::optional<X11Window> x11 = x11WindowOf(window);
  if (!x11.has_value()) {
    return;
  }
  Display* display = x11->display;
  // The existing normal hints are read first so that fields not set here keep their values;
  // `given` is not used.
  if (XSizeHints* hints = XAllocSizeHints(); hints != nullptr) {
    long given = 0;
    XGetWMNormalHints(display, x11->window, hints, &given);
    // Dropping the maximum keeps the window resizable in name. Example: width 640 with a step of
    // 32767 makes the next size the hints allow 640 + 32767 = 33407 pixels wide.
    hints->flags &= ~PMaxSize;
    hints->flags |= PMinSize | PBaseSize | PResizeInc;
    hints->min_width = hints->base_width = width;
    hints->min_height = hints->base_height = height;
    hints->width_inc = hints->height_inc = kResizeStepLargerThanAnyScreen;
    XSetWMNormalHints(display, x11->window, hints);
    XFree(hints);
  }
  // Window managers that honour Motif hints refuse to maximise a window
  // whose resize function is taken away, so only the handles go.
  MotifHints motif{
      kMotifFunctionsGiven | kMotifDecorationsGiven,
      kMotifResize | kMotifMove | kMotifMinimize | kMotifMaximize | kMotifClose,
      kMotifBorder | kMotifTitle | kMotifMenu | kMotifMinimizeButton | kMotifMaximizeButton, 0, 0};
  // Created if needed, since the property is being written; the atom also serves as the property's
  // type.
  const Atom motifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, x11->window, motifHints, motifHints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&motif), kMotifHintItems);
  XFlush(display);
}

}  // namespace quillon
