#pragma once
// The browser front end: the page's canvas shows the visible page, the page's
// key events become key codes, Web Audio sounds the bell. The player and the
// page share one thread: the key wait sleeps in the browser's event loop
// (Asyncify), presentation passes run from the page's animation frames, and a
// player that changes the visible page while it draws for longer than a frame
// waits for the next frame, so a large picture is seen as it is drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "display/front_end.h"
#include "display/presenter.h"

namespace quillon {

class WebFrontEnd : public FrontEnd {
 public:
  WebFrontEnd();
  ~WebFrontEnd() override;

  int32_t openWindow(const std::string& title, int32_t width, int32_t height, int32_t depth,
                     bool fullScreen) override;
  void closeWindow() override;
  void beep() override;

  // The rows to put on the canvas since the last frame, after a pass of its
  // own; the RGBA bytes of row y start at rgba() + 4 * width * y.
  RowSpan takeFrame();
  const uint8_t* rgba() const { return rgba_.data(); }
  bool isOpen() const { return open_; }

 private:
  static void onDisplayChanged(void* context);
  // A presentation pass; its rows wait for the next frame. Caller holds the
  // display lock.
  void passLocked();

  Presenter presenter_;
  std::vector<uint8_t> rgba_;
  RowSpan pending_;  // presented rows the canvas has not taken yet
  bool open_ = false;
};

// The front end the page's calls reach; set while it exists.
WebFrontEnd* pageFrontEnd();

}  // namespace quillon
