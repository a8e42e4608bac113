// POSIX: a thread's signal mask.
#include <pthread.h>
#include <signal.h>

#include "display/sdl/sdl_presenter_signals.h"

namespace quillon {

void blockBrokenPipeSignal() {
  sigset_t brokenPipe;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
}

}  // namespace quillon
