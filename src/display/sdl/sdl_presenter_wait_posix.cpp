// POSIX: the presenter sleeps in poll() on its descriptors.
#include "display/sdl/sdl_presenter_wait.h"

#include <poll.h>

#include <algorithm>
#include <array>

#include "display/presenter.h"

namespace quillon {

PresenterWait::PresenterWait(SDL_Window* window, const WakeUpPipe& wakeUp)
    : x11_(window), wakeUp_(wakeUp) {}

bool PresenterWait::watchesWindowEvents() const { return x11_.present() && wakeUp_.readEnd() >= 0; }

void PresenterWait::sleep(std::optional<std::chrono::steady_clock::duration> limit) {
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE || x11_.eventsWaiting()) {
    return;
  }
  if (!watchesWindowEvents()) {
    limit =
        std::min<std::chrono::steady_clock::duration>(limit.value_or(kPassInterval), kPassInterval);
  }
  // Rounded up, so that the presenter never wakes just before a pass is due
  // and spins until it is.
  const int timeoutMs = limit ? static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(
                                                     std::max(*limit, limit->zero()))
                                                     .count())
                              : -1;
  std::array<pollfd, 2> watched{};
  nfds_t count = 0;
  if (wakeUp_.readEnd() >= 0) {
    watched[count++] = pollfd{wakeUp_.readEnd(), POLLIN, 0};
  }
  if (x11_.present()) {
    watched[count++] = pollfd{x11_.fd(), POLLIN, 0};
  }
  // An interruption or a failure just ends this sleep; the loop looks again.
  ::poll(watched.data(), count, timeoutMs);
  wakeUp_.drain();
}

}  // namespace quillon
