#pragma once
// The display lock, shared by the drawing code and the presenter: it guards
// the visible page, the palette, the changed-row flags and the key queue.
#include <mutex>

namespace quillon {

// The display lock. lockDisplay/unlockDisplay nest on the calling thread;
// the presenter takes displayMutex() directly for a whole pass.
void lockDisplay();
void unlockDisplay();
std::mutex& displayMutex();

// Holds the display lock for a scope on the calling thread.
class DisplayLock {
 public:
  DisplayLock() { lockDisplay(); }
  ~DisplayLock() { unlockDisplay(); }
  DisplayLock(const DisplayLock&) = delete;
  DisplayLock& operator=(const DisplayLock&) = delete;
};

}  // namespace quillon
