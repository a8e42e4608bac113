#pragma once
// The window front end on SDL. Each opening starts a presenter thread that
// initialises SDL video, creates the window and then owns it: it shows the
// visible page and turns window and keyboard events into key codes.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "display/front_end.h"
#include "display/sdl/sdl_bell.h"
#include "display/sdl/sdl_window.h"
#include "display/sdl/wake_up_pipe.h"

namespace quillon {

class SdlFrontEnd : public FrontEnd {
 public:
  SdlFrontEnd();
  // Tries only these back ends, in this order (tests try each one alone).
  explicit SdlFrontEnd(std::vector<SdlBackEnd> order);
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;
  ~SdlFrontEnd() override;

  // The window's scale (see window_scale.h); 0, the default, takes the
  // desktop's own when the window first opens. Call before openWindow.
  void setScale(int32_t scale) { scale_ = scale; }
  // The scale the window opened with; 0 before it first opened.
  int32_t scale() const { return scale_; }

  int32_t openWindow(const std::string& title, int32_t width, int32_t height, int32_t depth,
                     bool fullScreen) override;
  void closeWindow() override;
  void beep() override;
  // No closeFromSignal: the process exits right after it, and the display
  // server drops the window and the screen saver suspension with the
  // connection. The presenter is left running, since stopping it could only
  // leave a thread ended but unjoined at the exit.

  // The back end and presentation the open window started with.
  SdlBackEnd backEnd() const { return backEnd_; }
  bool startedFullScreen() const { return fullScreen_; }

 private:
  enum class Start { Pending, Ready, Failed };

  bool startPresenter(const std::string& title, int32_t width, int32_t height, SdlBackEnd backEnd,
                      bool fullScreen);
  void presenterThread(const std::string& title, int32_t width, int32_t height, SdlBackEnd backEnd,
                       bool fullScreen);
  void reportStart(Start start);

  std::vector<SdlBackEnd> order_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  // Wakes the sleeping presenter: for display changes, and to stop it.
  WakeUpPipe wakeUp_;
  std::mutex startMutex_;
  std::condition_variable startChanged_;
  Start start_ = Start::Pending;
  SdlBackEnd backEnd_ = SdlBackEnd::AcceleratedRenderer;
  bool fullScreen_ = false;
  // Written by the presenter before it reports its start; read after it.
  int32_t scale_ = 0;
  SdlBell bell_;
};

}  // namespace quillon
