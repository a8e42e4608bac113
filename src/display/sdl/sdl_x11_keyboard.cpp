#include "display/sdl/sdl_x11_keyboard.h"

#include <SDL_syswm.h>
// After SDL_syswm.h, which brings Xlib in.
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

namespace quillon {
namespace {

constexpr unsigned int kGroupBits = 3u << 13;

// The character of the key in modifier state `state`; 0 for keys that type
// none there (function keys, dead keys). `consumed` receives the modifiers
// the key's type looks at.
std::optional<char32_t> characterInState(Display* display, unsigned int keycode, unsigned int state,
                                         unsigned int& consumed) {
  KeySym keysym = NoSymbol;
  if (XkbLookupKeySym(display, static_cast<KeyCode>(keycode), state, &consumed, &keysym) != True) {
    return std::nullopt;
  }
  return keysym == NoSymbol ? 0 : xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym));
}

}  // namespace

void enableX11SystemEvents() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

X11LookupStates x11LookupStates(unsigned int eventState, unsigned int numLockMask,
                                unsigned int levelThreeMask) {
  const unsigned int group = eventState & kGroupBits;
  X11LookupStates states;
  states.base = group | (eventState & numLockMask);
  states.altGr = group | (eventState & (ShiftMask | LockMask | numLockMask)) | levelThreeMask;
  states.altGrHeld = (eventState & levelThreeMask) != 0;
  return states;
}

std::optional<KeyLayoutCharacters> x11KeyPressLayout(const SDL_SysWMEvent& event) {
  const SDL_SysWMmsg* message = event.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11 ||
      message->msg.x11.event.type != KeyPress) {
    return std::nullopt;
  }
  const XKeyEvent& key = message->msg.x11.event.xkey;
  Display* display = key.display;
  // Layouts bind AltGr to the third shift level, whichever modifier that is.
  const unsigned int numLock = XkbKeysymToModifiers(display, XK_Num_Lock);
  const unsigned int levelThree = XkbKeysymToModifiers(display, XK_ISO_Level3_Shift);
  const X11LookupStates states = x11LookupStates(key.state, numLock, levelThree);

  unsigned int consumed = 0;
  const std::optional<char32_t> base =
      characterInState(display, key.keycode, states.base, consumed);
  const std::optional<char32_t> altGr =
      characterInState(display, key.keycode, states.altGr, consumed);
  if (!base.has_value() || !altGr.has_value()) {
    return std::nullopt;
  }
  KeyLayoutCharacters layout;
  layout.base = *base;
  layout.altGrHeld = states.altGrHeld;
  // A key whose type ignores the AltGr modifier has no AltGr character: the
  // lookup gave its plain or shifted one.
  if (levelThree != 0 && (consumed & levelThree) != 0) {
    layout.altGr = *altGr;
  }
  return layout;
}

}  // namespace quillon
