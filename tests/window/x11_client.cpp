// What the tests ask of the X server directly: the client messages a window
// manager or pager sends, and key events through XTEST. Xlib is loaded at run
// time, so the tests need no X development files to link.
#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

#include "window/xvfb_session.h"

// Last: Xlib defines macros (None, Status, Bool) that would clash above.
#include <X11/Xlib.h>

namespace quillon::window_test {
namespace {

// The Xlib and XTEST calls used here, and a connection to the display.
class XConnection {
 public:
  explicit XConnection(const std::string& display) {
    xlib_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    xtest_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (xlib_ == nullptr) {
      return;
    }
    load(xlib_, "XOpenDisplay", openDisplay_);
    load(xlib_, "XCloseDisplay", closeDisplay_);
    load(xlib_, "XInternAtom", internAtom);
    load(xlib_, "XSendEvent", sendEvent);
    load(xlib_, "XSync", sync);
    load(xlib_, "XStringToKeysym", stringToKeysym);
    load(xlib_, "XKeysymToKeycode", keysymToKeycode);
    load(xlib_, "XQueryKeymap", queryKeymap);
    load(xlib_, "XDisplayKeycodes", displayKeycodes);
    load(xlib_, "XGetKeyboardMapping", getKeyboardMapping);
    load(xlib_, "XChangeKeyboardMapping", changeKeyboardMapping);
    load(xlib_, "XFree", free);
    if (xtest_ != nullptr) {
      load(xtest_, "XTestFakeKeyEvent", fakeKeyEvent);
    }
    if (openDisplay_ != nullptr && closeDisplay_ != nullptr && internAtom != nullptr &&
        sendEvent != nullptr && sync != nullptr && stringToKeysym != nullptr &&
        keysymToKeycode != nullptr && queryKeymap != nullptr) {
      display_ = openDisplay_(display.c_str());
    }
  }
  ~XConnection() {
    if (display_ != nullptr) {
      sync(display_, False);
      closeDisplay_(display_);
    }
    if (xtest_ != nullptr) {
      dlclose(xtest_);
    }
    if (xlib_ != nullptr) {
      dlclose(xlib_);
    }
  }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  Display* display() const { return display_; }

  Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
  Status (*sendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
  int (*sync)(Display*, Bool) = nullptr;
  KeySym (*stringToKeysym)(const char*) = nullptr;
  KeyCode (*keysymToKeycode)(Display*, KeySym) = nullptr;
  int (*queryKeymap)(Display*, char[32]) = nullptr;
  int (*fakeKeyEvent)(Display*, unsigned int, Bool, unsigned long) = nullptr;
  int (*displayKeycodes)(Display*, int*, int*) = nullptr;
  KeySym* (*getKeyboardMapping)(Display*, KeyCode, int, int*) = nullptr;
  int (*changeKeyboardMapping)(Display*, int, int, KeySym*, int) = nullptr;
  int (*free)(void*) = nullptr;

 private:
  template <typename Function>
  static void load(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
  }

  void* xlib_ = nullptr;
  void* xtest_ = nullptr;
  Display* (*openDisplay_)(const char*) = nullptr;
  int (*closeDisplay_)(Display*) = nullptr;
  Display* display_ = nullptr;
};

// One 32-bit item of a client message: an atom by name, or a number.
struct MessageItem {
  const char* atom = nullptr;
  long number = 0;
};

// A client message of type `messageType` about `window`, sent to the window
// itself or (`toRoot`) to the root window, where the window manager listens.
bool sendClientMessage(const std::string& display, const std::string& window,
                       const char* messageType, const std::vector<MessageItem>& data, bool toRoot) {
  XConnection x(display);
  if (x.display() == nullptr || data.size() > 5) {
    return false;
  }
  const auto id = static_cast<Window>(std::strtoul(window.c_str(), nullptr, 0));
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = id;
  event.xclient.message_type = x.internAtom(x.display(), messageType, False);
  event.xclient.format = 32;
  for (std::size_t i = 0; i < data.size(); ++i) {
    event.xclient.data.l[i] =
        data[i].atom != nullptr ? static_cast<long>(x.internAtom(x.display(), data[i].atom, False))
                                : data[i].number;
  }
  const Window target = toRoot ? DefaultRootWindow(x.display()) : id;
  const long mask = toRoot ? SubstructureRedirectMask | SubstructureNotifyMask : NoEventMask;
  return x.sendEvent(x.display(), target, False, mask, &event) != 0;
}

// Binds `name` to a keycode the server's layout leaves empty, unless a key
// already gives it.
bool bindKeysymToSpareKeycode(XConnection& x, const std::string& name) {
  if (x.displayKeycodes == nullptr || x.getKeyboardMapping == nullptr ||
      x.changeKeyboardMapping == nullptr || x.free == nullptr) {
    return false;
  }
  KeySym keysym = x.stringToKeysym(name.c_str());
  if (keysym == NoSymbol) return false;
  if (x.keysymToKeycode(x.display(), keysym) != 0) return true;
  int first = 0;
  int last = 0;
  x.displayKeycodes(x.display(), &first, &last);
  int perKeycode = 0;
  KeySym* map =
      x.getKeyboardMapping(x.display(), static_cast<KeyCode>(first), last - first + 1, &perKeycode);
  if (map == nullptr) return false;
  int spare = 0;
  for (int keycode = last; keycode >= first && spare == 0; --keycode) {
    const KeySym* row = map + static_cast<std::ptrdiff_t>(keycode - first) * perKeycode;
    if (std::all_of(row, row + perKeycode, [](KeySym k) { return k == NoSymbol; })) spare = keycode;
  }
  x.free(map);
  if (spare == 0) return false;
  x.changeKeyboardMapping(x.display(), spare, 1, &keysym, 1);
  x.sync(x.display(), False);
  return x.keysymToKeycode(x.display(), keysym) != 0;
}

// The keycodes the server holds down, in the state it has once it has
// handled every request made on `x` so far.
std::vector<int> keysHeldDownOn(XConnection& x) {
  constexpr int kKeymapBytes = 32;
  char keymap[kKeymapBytes] = {};
  x.queryKeymap(x.display(), keymap);
  std::vector<int> held;
  for (int keycode = 0; keycode < kKeymapBytes * 8; ++keycode) {
    const auto byte = static_cast<unsigned>(static_cast<unsigned char>(keymap[keycode / 8]));
    if (((byte >> static_cast<unsigned>(keycode % 8)) & 1u) != 0) {
      held.push_back(keycode);
    }
  }
  return held;
}

// xdotool's short names of the left modifier keys.
std::string keysymName(const std::string& name) {
  if (name == "ctrl") return "Control_L";
  if (name == "alt") return "Alt_L";
  if (name == "shift") return "Shift_L";
  return name;
}

}  // namespace

bool sendCloseRequest(const std::string& display, const std::string& window) {
  return sendClientMessage(display, window, "WM_PROTOCOLS",
                           {{"WM_DELETE_WINDOW"}, {nullptr, CurrentTime}}, false);
}

bool sendMaximiseRequest(const std::string& display, const std::string& window) {
  constexpr long kAdd = 1;
  constexpr long kFromUser = 2;  // as a pager or the frame's button sends it
  return sendClientMessage(display, window, "_NET_WM_STATE",
                           {{nullptr, kAdd},
                            {"_NET_WM_STATE_MAXIMIZED_VERT"},
                            {"_NET_WM_STATE_MAXIMIZED_HORZ"},
                            {nullptr, kFromUser}},
                           true);
}

bool pressKeyChords(const std::string& display, const std::vector<std::string>& chords) {
  XConnection x(display);
  if (x.display() == nullptr || x.fakeKeyEvent == nullptr) {
    return false;
  }
  // Between two events the server waits this long, as between a keyboard's
  // events: X clients take a release and a press of one key within 2 ms for
  // an automatic repeat.
  constexpr unsigned long kEventGapMs = 10;
  for (const std::string& chord : chords) {
    std::vector<KeyCode> keys;
    std::istringstream names(chord);
    for (std::string name; std::getline(names, name, '+');) {
      const KeySym keysym = x.stringToKeysym(keysymName(name).c_str());
      const KeyCode key = keysym == NoSymbol ? 0 : x.keysymToKeycode(x.display(), keysym);
      if (key == 0) {
        return false;
      }
      keys.push_back(key);
    }
    for (const KeyCode key : keys) {
      x.fakeKeyEvent(x.display(), key, True, kEventGapMs);
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
      x.fakeKeyEvent(x.display(), *key, False, kEventGapMs);
    }
  }
  // Once the server has answered, it has made every event.
  x.sync(x.display(), False);
  return keysHeldDownOn(x).empty();
}

std::optional<std::vector<int>> keysHeldDown(const std::string& display) {
  XConnection x(display);
  if (x.display() == nullptr) {
    return std::nullopt;
  }
  return keysHeldDownOn(x);
}

bool giveKeysymAKeycode(const std::string& display, const std::string& name) {
  XConnection x(display);
  return x.display() != nullptr && bindKeysymToSpareKeycode(x, name);
}

}  // namespace quillon::window_test
