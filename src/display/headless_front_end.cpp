// A front end without a window: the presenter keeps the image a window would
// show, on its own thread or on request.
#include "display/headless_front_end.h"

#include <chrono>
#include <mutex>

#include "errors/fault_handlers.h"

namespace quillon {

HeadlessFrontEnd::HeadlessFrontEnd(bool threaded) : threaded_(threaded) {}

HeadlessFrontEnd::~HeadlessFrontEnd() { closeWindow(); }

int32_t HeadlessFrontEnd::openWindow(const std::string& title, int32_t width, int32_t height,
                                     int32_t /*depth*/, bool /*fullScreen*/) {
  // The failure applies once; the next open succeeds again.
  if (failNextOpen_) {
    failNextOpen_ = false;
    return kWindowNotOpened;
  }
  // A reopen first stops any running presenter thread.
  closeWindow();
  title_ = title;
  width_ = width;
  height_ = height;
  ++opens_;
  // A new window shows everything afresh.
  presenter_ = Presenter{};
  open_ = true;
  if (threaded_) {
    running_.store(true);
    // Lets display changes wake this presenter thread.
    setPresenterWakeUp(&HeadlessFrontEnd::wakePresenter, this);
    thread_ = std::thread([this] { presenterLoop(); });
  }
  return kWindowOpened;
}

void HeadlessFrontEnd::closeWindow() {
  {
    // Clearing the flag and notifying under the mutex means the presenter, which checks running_
    // while holding that mutex, can't miss the wake between its check and its wait.
    DisplayLock lock;
    running_.store(false);
    presenterWake_.notify_all();
  }
  if (thread_.joinable()) {
    thread_.join();
  }
  clearPresenterWakeUp(this);
  open_ = false;
}

void HeadlessFrontEnd::wakePresenter(void* context) {
  static_cast<HeadlessFrontEnd*>(context)->presenterWake_.notify_all();
}

const std::vector<uint32_t>& HeadlessFrontEnd::presentNow() {
  DisplayLock lock;
  presenter_.presentPassLocked();
  return presenter_.image();
}

void HeadlessFrontEnd::presenterLoop() {
  prepareThreadForFaults();
  PassSchedule schedule;
  // The mutex is held for the whole loop except while waiting.
  std::unique_lock<std::mutex> lock(displayMutex());
  while (running_.load()) {
    const auto due = schedule.nextPassLocked(presenter_.redrawWanted());
    const auto now = PassSchedule::Clock::now();
    // With no pass due the thread sleeps until woken; with a pass due later it sleeps until then;
    // otherwise it makes the pass now.
    if (!due) {
      presenterWake_.wait(lock);
    } else if (*due > now) {
      presenterWake_.wait_until(lock, *due);
    } else {
      presenter_.presentPassLocked();
      schedule.passMade(now);
    }
  }
}

}  // namespace quillon
