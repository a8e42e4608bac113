#pragma once
// The X keyboard layout's characters for a key press. Once asked, SDL passes
// every X event on as a system event; a key press among them tells which key
// went down in which modifier state, and the server's keyboard description
// tells what the layout gives that key, also in states other than the one
// the user held.
#include <SDL.h>

#include <optional>

#include "display/sdl/sdl_keyboard.h"

namespace quillon {

// Asks SDL for the X events as system events (only the X11 driver has any).
void enableX11SystemEvents();

// The layout's characters for the key of an X key press; nothing for other
// system events, or when the server can't be asked.
std::optional<KeyLayoutCharacters> x11KeyPressLayout(const SDL_SysWMEvent& event);

// The modifier states the layout is asked about for a press made in
// `eventState` (an X event's state: modifier bits, and the keyboard group in
// bits 13 and 14).
struct X11LookupStates {
  unsigned int base = 0;   // the group and Num Lock only
  unsigned int altGr = 0;  // the group, Shift, Caps Lock, Num Lock and AltGr
  bool altGrHeld = false;  // the AltGr modifier is part of the event's state
  bool operator==(const X11LookupStates&) const = default;
};
X11LookupStates x11LookupStates(unsigned int eventState, unsigned int numLockMask,
                                unsigned int levelThreeMask);

}  // namespace quillon
