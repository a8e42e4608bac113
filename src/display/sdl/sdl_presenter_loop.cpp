#include "display/sdl/sdl_presenter_loop.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <string_view>

#include "display/display_lock.h"
#include "display/key_queue.h"
#include "display/presenter.h"
#include "display/sdl/sdl_close_request.h"
#include "display/sdl/sdl_keyboard.h"
#include "display/sdl/sdl_presenter_wait.h"
#include "display/sdl/sdl_x11_keyboard.h"

namespace quillon {
namespace {

using Clock = std::chrono::steady_clock;

// SDL renews the screen saver's suspension from its event pump every 30 s,
// for savers that ignore the suspension itself; an idle presenter pumps that
// often so that it still does.
constexpr Clock::duration kScreenSaverRenewal = std::chrono::seconds(30);
// An input method (IBus, Fcitx) answers key events over its own D-Bus
// connection, which SDL reads only when it pumps events. For a moment after
// each key the presenter pumps every pass interval, so that text a method
// sends late still arrives without waiting for the window's next event.
constexpr Clock::duration kInputMethodGrace = std::chrono::milliseconds(500);

void wakeThroughPipe(void* pipe) { static_cast<const WakeUpPipe*>(pipe)->signal(); }

class PresenterLoop {
 public:
  explicit PresenterLoop(SdlWindow& window) : window_(window) { enableX11SystemEvents(); }

  void run(const std::atomic<bool>& running, WakeUpPipe& wakeUp) {
    PresenterWait wait(SDL_GetWindowFromID(window_.id()), wakeUp);
    setPresenterWakeUp(wakeThroughPipe, &wakeUp);
    while (running.load()) {
      std::optional<Clock::time_point> nextPass;
      RowSpan span;
      {
        std::lock_guard<std::mutex> lock(displayMutex());
        handlePendingEvents();
        if (!windowRequestPending()) {
          nextPass = schedule_.nextPassLocked(presenter_.redrawWanted());
          const Clock::time_point now = Clock::now();
          if (nextPass && *nextPass <= now) {
            span = presenter_.presentPassLocked();
            schedule_.passMade(now);
            nextPass.reset();
          }
        }
      }
      // The image belongs to this thread, so drawing it needs no lock and
      // never holds up the program's drawing.
      if (!span.empty()) {
        window_.present(presenter_.image(), span);
      }
      if (applyWindowRequests()) {
        continue;  // then the events after the request
      }
      if (running.load()) {
        wait.sleep(sleepLimit(nextPass));
      }
    }
    clearPresenterWakeUp(&wakeUp);
  }

 private:
  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
      case SDL_KEYDOWN:
        inputMethodGraceEnd_ = Clock::now() + kInputMethodGrace;
        handleKeyDown(event.key);
        break;
      case SDL_KEYUP:
        inputMethodGraceEnd_ = Clock::now() + kInputMethodGrace;
        break;
      case SDL_TEXTINPUT:
        queueCodes(textEventCodes(event.text.text, static_cast<uint16_t>(SDL_GetModState())));
        break;
      case SDL_SYSWMEVENT:
        // An X key press comes right before its key-down.
        pressLayout_ = x11KeyPressLayout(event.syswm);
        break;
      case SDL_DISPLAYEVENT:
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        presenter_.markAllChanged();
        break;
      default:
        // Mouse input is not used; SDL_QUIT follows a close request that
        // SDL_WINDOWEVENT_CLOSE has already handled.
        break;
    }
  }

  void handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE: {
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        const bool altF4Held = keys[SDL_SCANCODE_F4] != 0 && (SDL_GetModState() & KMOD_ALT) != 0;
        if (closeFilter_.closeRequestQueues(event.timestamp, altF4Held)) {
          queueKeyCodeLocked(kCloseKeyCode);
        }
        break;
      }
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        hasFocus_ = !minimised_;
        presenter_.markAllChanged();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        hasFocus_ = false;
        presenter_.markAllChanged();
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        minimised_ = true;
        hasFocus_ = false;
        presenter_.markAllChanged();
        break;
      case SDL_WINDOWEVENT_RESTORED:
        minimised_ = false;
        presenter_.markAllChanged();
        break;
      case SDL_WINDOWEVENT_MAXIMIZED:
        // The maximise button switches to full screen instead.
        restoreRequested_ = true;
        toggleRequested_ = toggleRequested_ || hasFocus_;
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        sizeChanged_ = true;
        presenter_.markAllChanged();
        break;
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        presenter_.markAllChanged();
        break;
      default:
        break;
    }
  }

  void handleKeyDown(const SDL_KeyboardEvent& key) {
    // SDL sends the text of a press as the event right after its key-down.
    SDL_Event next;
    std::string_view text;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT &&
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1) {
      text = next.text.text;
    }
    const KeyPress press{.scancode = key.keysym.scancode,
                         .keycode = key.keysym.sym,
                         .modifiers = key.keysym.mod,
                         .repeat = key.repeat != 0,
                         .text = text,
                         .layout = pressLayout_};
    pressLayout_.reset();
    const KeyPressOutcome outcome = keyPressOutcome(press);
    queueCodes(outcome.codes);
    switch (outcome.request) {
      case WindowRequest::ToggleFullScreen:
        toggleRequested_ = toggleRequested_ || hasFocus_;
        break;
      case WindowRequest::AltF4:
        closeFilter_.altF4Pressed(key.timestamp);
        break;
      case WindowRequest::None:
        break;
    }
  }

  // Handles the queued events, stopping after one that makes a window
  // request, so that each request is applied before the events after it (two
  // Alt+Enter presses are two switches).
  void handlePendingEvents() {
    SDL_Event event;
    while (!windowRequestPending() && SDL_PollEvent(&event) != 0) {
      handle(event);
    }
  }

  bool windowRequestPending() const { return toggleRequested_ || restoreRequested_; }

  // Until the next pass is due, at most; no limit would do for the window
  // itself, but SDL has timed work of its own (above).
  Clock::duration sleepLimit(std::optional<Clock::time_point> nextPass) const {
    const Clock::time_point now = Clock::now();
    Clock::duration limit = kScreenSaverRenewal;
    if (nextPass) {
      limit = std::min(limit, *nextPass - now);
    }
    if (now < inputMethodGraceEnd_) {
      limit = std::min<Clock::duration>(limit, kPassInterval);
    }
    return limit;
  }

  static void queueCodes(const std::vector<int32_t>& codes) {
    for (int32_t code : codes) {
      queueKeyCodeLocked(code);
    }
  }

  // Window changes wait for the display lock to be released: a switch to
  // full screen can take a while.
  bool applyWindowRequests() {
    const bool any = windowRequestPending();
    if (restoreRequested_) {
      restoreRequested_ = false;
      window_.restore();
    }
    if (toggleRequested_) {
      toggleRequested_ = false;
      sizeChanged_ = false;
      window_.toggleFullScreen();
      presenter_.markAllChanged();
    }
    if (sizeChanged_) {
      sizeChanged_ = false;
      window_.keepOwnSize();
    }
    return any;
  }

  SdlWindow& window_;
  Presenter presenter_;
  PassSchedule schedule_;
  Clock::time_point inputMethodGraceEnd_{};
  CloseRequestFilter closeFilter_;
  bool hasFocus_ = true;
  bool minimised_ = false;
  bool toggleRequested_ = false;
  bool restoreRequested_ = false;
  bool sizeChanged_ = false;
  std::optional<KeyLayoutCharacters> pressLayout_;
};

}  // namespace

void runPresenterLoop(SdlWindow& window, const std::atomic<bool>& running, WakeUpPipe& wakeUp) {
  PresenterLoop loop(window);
  loop.run(running, wakeUp);
}

}  // namespace quillon
