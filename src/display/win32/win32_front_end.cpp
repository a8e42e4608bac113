/*
 * Opens the Win32 window by starting a presenter thread and waiting until that thread reports
 * whether it could make the window. The thread then owns the window, its message loop and the
 * presentation passes, and keeps them until closeWindow clears running_ and signals the wake
 * event. The event is made once per front end and closed only in the destructor. The presenter's
 * wake-up hook also signals it, so a display change ends the thread's message wait early.
 */
#include "display/win32/win32_front_end.h"

#include <windows.h>

#include <chrono>
#include <mutex>
#include <optional>

#include "display/framebuffer.h"
#include "display/presenter.h"
#include "display/win32/win32_window.h"
#include "errors/fault_handlers.h"

namespace quillon {
namespace {

using Clock = std::chrono::steady_clock;

void wakeThroughEvent(void* event) { ::SetEvent(static_cast<HANDLE>(event)); }

// Turns the next pass time into a wait timeout. No pass means no timeout (INFINITE), and a time
// already past gives 0. Rounding up keeps the wait from ending just before the pass is due: 2.3 ms
// left gives 3.
DWORD millisecondsUntil(std::optional<Clock::time_point> when) {
  if (!when) return INFINITE;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*when - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<DWORD>(left);
}

}  // namespace

// closeWindow joins the thread first, so no thread is still waiting on the event when its handle
// is closed.
Win32FrontEnd::~Win32FrontEnd() {
  closeWindow();
  if (wakeEvent_ != nullptr) ::CloseHandle(static_cast<HANDLE>(wakeEvent_));
}

int32_t Win32FrontEnd::openWindow(const std::string& title, int32_t width, int32_t height,
                                  int32_t /*depth*/, bool fullScreen) {
  // A thread still joinable from an earlier opening must be joined before thread_ is assigned
  // again, since assigning to a joinable std::thread terminates the program.
  closeWindow();
  // An auto-reset event that starts unsignalled: each SetEvent ends one wait.
  if (wakeEvent_ == nullptr) wakeEvent_ = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (wakeEvent_ == nullptr) return kWindowNotOpened;
  // Windowed first; if no window can be made, full screen.
  for (const bool full : {fullScreen, true}) {
    {
      std::lock_guard<std::mutex> lock(startMutex_);
      // Reset to Pending before each try, so the wait below sees only this thread's report.
      start_ = Start::Pending;
    }
    running_.store(true);
    thread_ = std::thread(
        [this, title, width, height, full] { presenterThread(title, width, height, full); });
    std::unique_lock<std::mutex> lock(startMutex_);
    // The predicate also covers a report made before the wait begins.
    startChanged_.wait(lock, [this] { return start_ != Start::Pending; });
    if (start_ == Start::Ready) return kWindowOpened;
    lock.unlock();
    // After Failed the thread has returned; it is joined before the next try or the return.
    thread_.join();
    running_.store(false);
  }
  return kWindowNotOpened;
}

void Win32FrontEnd::closeWindow() {
  // running_ is cleared before the event is set, so the woken thread sees it false and leaves its
  // loop.
  running_.store(false);
  if (wakeEvent_ != nullptr) ::SetEvent(static_cast<HANDLE>(wakeEvent_));
  if (thread_.joinable()) thread_.join();
}

void Win32FrontEnd::reportStart(Start start) {
  {
    std::lock_guard<std::mutex> lock(startMutex_);
    start_ = start;
  }
  startChanged_.notify_all();
}

void Win32FrontEnd::presenterThread(std::string title, int32_t width, int32_t height,
                                    bool fullScreen) {
  prepareThreadForFaults();
  Win32Window window;
  if (!window.create(title, width, height, scale_, fullScreen)) {
    reportStart(Start::Failed);
    return;
  }
  // No screen saver and no display power-off while the window is open; the
  // setting belongs to this thread and ends with it.
  const EXECUTION_STATE saved =
      ::SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
  const HANDLE wakeEvent = static_cast<HANDLE>(wakeEvent_);
  // The wake-up is registered before Ready is reported, so no display change after openWindow
  // returns goes unnoticed.
  setPresenterWakeUp(wakeThroughEvent, wakeEvent);
  reportStart(Start::Ready);

  Presenter& presenter = window.presenter();
  PassSchedule schedule;
  while (running_.load()) {
    window.handleMessages();
    window.applyRequests();
    std::optional<Clock::time_point> nextPass;
    RowSpan span;
    {
      std::lock_guard<std::mutex> lock(displayMutex());
      // Gives the time of the next pass, or none when none is wanted.
      nextPass = schedule.nextPassLocked(presenter.redrawWanted());
      const Clock::time_point now = Clock::now();
      if (nextPass && *nextPass <= now) {
        span = presenter.presentPassLocked();
        schedule.passMade(now);
        // After a pass the wait below lasts until a message or the wake event; the next turn of
        // the loop works out the schedule again.
        nextPass.reset();
      }
    }
    // The image belongs to this thread, so drawing it needs no lock.
    if (!span.empty()) window.present(presenter.image(), span);
    // A close during the pass skips the wait.
    if (!running_.load()) break;
    ::MsgWaitForMultipleObjectsEx(1, &wakeEvent, millisecondsUntil(nextPass), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
  clearPresenterWakeUp(wakeEvent);
  window.destroy();
  ::SetThreadExecutionState(saved == 0 ? ES_CONTINUOUS : saved);
}

}  // namespace quillon
