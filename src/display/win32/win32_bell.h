#pragma once
// The bell: a 1000 Hz tone of 250 ms, sounded on a thread of its own so that
// the player never waits for it. Rings while one sounds play once more after it.
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quillon {

class Win32Bell {
 public:
  Win32Bell() = default;
  Win32Bell(const Win32Bell&) = delete;
  Win32Bell& operator=(const Win32Bell&) = delete;
  ~Win32Bell();

  void ring();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
  bool pending_ = false;
  bool stopping_ = false;
};

}  // namespace quillon
