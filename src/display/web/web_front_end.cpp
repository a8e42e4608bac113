// The browser front end. The page script (page/quillon-page.js) owns the
// canvas, the event listeners and the animation frames; it calls the exported
// functions below, and these call it through Module.quillonPage.
#include "display/web/web_front_end.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "display/display_lock.h"
#include "display/framebuffer.h"
#include "display/key_queue.h"
#include "display/web/web_keyboard.h"

namespace quillon {

namespace {

WebFrontEnd* gPageFrontEnd = nullptr;

// The player gives the page a frame after at most this long of drawing, when
// it has changed the visible page meanwhile.
constexpr double kFrameBudgetMs = 16.0;
double gLastFrameGiven = 0;

std::vector<int32_t> gLastKeyCodes{0};

constexpr uint32_t kByteMask = 0xFFu;
constexpr uint8_t kOpaque = 0xFF;

// What quillon_key_down tells the page, as bits.
constexpr int32_t kKeyQueued = 1;
constexpr int32_t kKeyPreventDefault = 2;
constexpr int32_t kKeyToggleFullScreen = 4;

// clang-format off
EM_JS(void, pageOpenWindow, (int32_t width, int32_t height), {
  Module["quillonPage"].openWindow(width, height);
});
EM_JS(void, pageCloseWindow, (), {
  Module["quillonPage"].closeWindow();
});
EM_JS(void, pageBeep, (), {
  Module["quillonPage"].beep();
});
// Sleeps until the page has presented the next animation frame (or, in a
// hidden tab, which has none, a moment has passed).
EM_ASYNC_JS(void, pageWaitForFrame, (), {
  await Module["quillonPage"].nextFrame();
});
// Sleeps until a key press has queued a code.
EM_ASYNC_JS(void, pageWaitForKey, (), {
  await Module["quillonPage"].nextKey();
});
// clang-format on

// The key wait's idle hook: the player sleeps in the browser's event loop
// until a key arrives, and the page presents what was drawn meanwhile.
KeySupply waitForKeyPress(void* /*context*/) {
  pageWaitForKey();
  gLastFrameGiven = emscripten_get_now();
  return KeySupply::Continues;
}

}  // namespace

WebFrontEnd* pageFrontEnd() { return gPageFrontEnd; }

WebFrontEnd::WebFrontEnd() {
  gPageFrontEnd = this;
  setKeyIdleHook(&waitForKeyPress, nullptr);
}

WebFrontEnd::~WebFrontEnd() {
  closeWindow();
  setKeyIdleHook(nullptr, nullptr);
  gPageFrontEnd = nullptr;
}

int32_t WebFrontEnd::openWindow(const std::string& /*title*/, int32_t width, int32_t height,
                                int32_t /*depth*/, bool /*fullScreen*/) {
  closeWindow();
  // A new window shows everything afresh.
  presenter_ = Presenter{};
  pending_ = RowSpan{};
  rgba_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  open_ = true;
  setPresenterWakeUp(&WebFrontEnd::onDisplayChanged, this);
  gLastFrameGiven = emscripten_get_now();
  pageOpenWindow(width, height);
  return kWindowOpened;
}

void WebFrontEnd::closeWindow() {
  if (!open_) return;
  // The canvas keeps what the window showed last: the page draws it now.
  clearPresenterWakeUp(this);
  pageCloseWindow();
  open_ = false;
}

void WebFrontEnd::beep() { pageBeep(); }

// Runs on the player's own stack, with the display lock held by the drawing
// call, at the first change after a pass. The pass runs at once, so the next
// change calls again; the canvas takes the rows at the next animation frame.
// On the page's one thread nothing else takes the lock meanwhile: the lock
// nests, and the page's calls during the sleep take it on top.
void WebFrontEnd::onDisplayChanged(void* context) {
  static_cast<WebFrontEnd*>(context)->passLocked();
  if (emscripten_get_now() - gLastFrameGiven < kFrameBudgetMs) return;
  pageWaitForFrame();
  gLastFrameGiven = emscripten_get_now();
}

void WebFrontEnd::passLocked() {
  const RowSpan span = presenter_.presentPassLocked();
  if (span.empty()) return;
  if (pending_.empty()) {
    pending_ = span;
  } else {
    pending_ = RowSpan{std::min(pending_.first, span.first), std::max(pending_.last, span.last)};
  }
}

// The canvas's bytes are made only for the frame, so a burst of passes (the
// palette's 256 entries at start-up) converts each row once.
RowSpan WebFrontEnd::takeFrame() {
  if (!open_) return {};
  DisplayLock lock;
  passLocked();
  const RowSpan frame = pending_;
  pending_ = RowSpan{};
  const std::vector<uint32_t>& image = presenter_.image();
  const auto width = static_cast<std::size_t>(presenter_.width());
  if (frame.empty() || rgba_.size() < image.size() * 4) return {};
  for (std::size_t i = static_cast<std::size_t>(frame.first) * width;
       i < (static_cast<std::size_t>(frame.last) + 1) * width; ++i) {
    const uint32_t pixel = image[i];
    rgba_[4 * i] = static_cast<uint8_t>((pixel >> 16) & kByteMask);
    rgba_[4 * i + 1] = static_cast<uint8_t>((pixel >> 8) & kByteMask);
    rgba_[4 * i + 2] = static_cast<uint8_t>(pixel & kByteMask);
    rgba_[4 * i + 3] = kOpaque;
  }
  return frame;
}

}  // namespace quillon

// The page's calls.
extern "C" {

// One presentation pass. Returns first * 65536 + last of the rows to put on
// the canvas, or -1 when nothing changed.
EMSCRIPTEN_KEEPALIVE int32_t quillon_present() {
  quillon::WebFrontEnd* frontEnd = quillon::pageFrontEnd();
  if (frontEnd == nullptr) return -1;
  const quillon::RowSpan span = frontEnd->takeFrame();
  return span.empty() ? -1 : span.first * 65536 + span.last;
}

EMSCRIPTEN_KEEPALIVE const uint8_t* quillon_frame_pixels() {
  quillon::WebFrontEnd* frontEnd = quillon::pageFrontEnd();
  return frontEnd == nullptr ? nullptr : frontEnd->rgba();
}

// A key-down: `code` is KeyboardEvent.code, `character` the one character of
// KeyboardEvent.key or 0, `modifiers` the bits shift 1, ctrl 2, alt 4,
// AltGraph 8, NumLock 16, repeat 32. Returns the bits kKeyQueued,
// kKeyPreventDefault and kKeyToggleFullScreen.
EMSCRIPTEN_KEEPALIVE int32_t quillon_key_down(const char* code, uint32_t character,
                                              int32_t modifiers) {
  quillon::BrowserKeyDown press;
  press.code = code;
  press.character = static_cast<char32_t>(character);
  press.shift = (modifiers & 1) != 0;
  press.ctrl = (modifiers & 2) != 0;
  press.alt = (modifiers & 4) != 0;
  press.altGraph = (modifiers & 8) != 0;
  press.numLock = (modifiers & 16) != 0;
  press.repeat = (modifiers & 32) != 0;
  const quillon::BrowserKeyOutcome outcome = quillon::browserKeyOutcome(press);
  for (const int32_t keyCode : outcome.codes) quillon::queueKeyCode(keyCode);
  quillon::gLastKeyCodes = outcome.codes;
  quillon::gLastKeyCodes.insert(quillon::gLastKeyCodes.begin(),
                                static_cast<int32_t>(outcome.codes.size()));
  return (outcome.codes.empty() ? 0 : quillon::kKeyQueued) |
         (outcome.preventDefault ? quillon::kKeyPreventDefault : 0) |
         (outcome.toggleFullScreen ? quillon::kKeyToggleFullScreen : 0);
}

// The codes the last key-down queued, after their count: what the page tells
// those who watch it (its tests).
EMSCRIPTEN_KEEPALIVE const int32_t* quillon_last_key_codes() {
  return quillon::gLastKeyCodes.data();
}

}  // extern "C"
