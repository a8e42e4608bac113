#pragma once
// The window front end on Win32. Each opening starts a presenter thread that
// creates the window and then owns it and its message loop: it shows the
// visible page and turns window and keyboard messages into key codes.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "display/front_end.h"
#include "display/win32/win32_bell.h"

namespace quillon {

class Win32FrontEnd : public FrontEnd {
 public:
  Win32FrontEnd() = default;
  Win32FrontEnd(const Win32FrontEnd&) = delete;
  Win32FrontEnd& operator=(const Win32FrontEnd&) = delete;
  ~Win32FrontEnd() override;

  int32_t openWindow(const std::string& title, int32_t width, int32_t height, int32_t depth,
                     bool fullScreen) override;
  void closeWindow() override;
  void beep() override { bell_.ring(); }
  // Each page pixel as scale x scale screen pixels; 0 (the default) takes the
  // monitor's scale. Set before openWindow.
  void setScale(int32_t scale) { scale_ = scale; }
  // No closeFromSignal: the window, the screen-saver suspension and the
  // full-screen window go with the process.

 private:
  enum class Start { Pending, Ready, Failed };

  void presenterThread(std::string title, int32_t width, int32_t height, bool fullScreen);
  void reportStart(Start start);

  std::thread thread_;
  std::atomic<bool> running_{false};
  // Wakes the presenter's message wait: for display changes, and to stop it.
  void* wakeEvent_ = nullptr;
  std::mutex startMutex_;
  std::condition_variable startChanged_;
  Start start_ = Start::Pending;
  Win32Bell bell_;
  int32_t scale_ = 0;
};

}  // namespace quillon
