#pragma once
// The presenter thread's loop: it handles window events as they arrive and
// makes a presentation pass when the display changes (at once, then at most
// one per pass interval while changes keep coming), sleeping in between.
#include <atomic>

#include "display/sdl/sdl_window.h"
#include "display/sdl/wake_up_pipe.h"

namespace quillon {

// Runs on the thread that opened `window` until `running` is cleared; whoever
// clears it signals `wakeUp`. Display changes signal `wakeUp` meanwhile.
void runPresenterLoop(SdlWindow& window, const std::atomic<bool>& running, WakeUpPipe& wakeUp);

}  // namespace quillon
