#pragma once
// The window itself: a fixed 320 x 200 client area with a title bar, system
// menu, minimise and maximise buttons; a borderless window over the monitor
// when full screen. Lives on the presenter thread that created it.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/presenter.h"

namespace quillon {

class Win32Window {
 public:
  // Creates and shows the window, each page pixel `scale` x `scale` screen
  // pixels (0: the monitor's own scale); false when it cannot be made.
  bool create(const std::string& title, int32_t width, int32_t height, int32_t scale,
              bool fullScreen);
  void destroy();
  HWND handle() const { return window_; }

  // Runs the pending messages; keys are queued as they come.
  void handleMessages();
  // Draws rows `span` of the presented image.
  void present(const std::vector<uint32_t>& image, RowSpan span);
  // Applies a full-screen toggle a message asked for; true if there was one.
  bool applyRequests();

  Presenter& presenter() { return presenter_; }

 private:
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool handleKeyDown(bool system, WPARAM wParam, LPARAM lParam);
  void paint();
  void drawRows(HDC context, int32_t first, int32_t last);
  void place(bool fullScreen);
  RECT windowedRect() const;

  HWND window_ = nullptr;
  int32_t scale_ = 1;  // of the window outside full screen
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool fullScreen_ = false;
  bool hasFocus_ = true;
  bool toggleRequested_ = false;
  Presenter presenter_;
};

}  // namespace quillon
