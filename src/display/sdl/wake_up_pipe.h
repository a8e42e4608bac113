#pragma once
// A pipe that wakes the presenter thread from poll(): the drawing thread
// signals it on the first change since the last pass, closeWindow and the
// fatal-signal path signal it to stop the presenter.
namespace quillon {

class WakeUpPipe {
 public:
  WakeUpPipe();
  ~WakeUpPipe();
  WakeUpPipe(const WakeUpPipe&) = delete;
  WakeUpPipe& operator=(const WakeUpPipe&) = delete;

  // -1 when no pipe could be made; the presenter then polls instead.
  int readEnd() const { return readEnd_; }
  // Never blocks; async-signal-safe.
  void signal() const;
  // Empties the pipe, so that the next poll() sleeps again.
  void drain() const;

 private:
  int readEnd_ = -1;
  int writeEnd_ = -1;
};

}  // namespace quillon
