#include "display/win32/win32_bell.h"

#include <windows.h>

#include "errors/fault_handlers.h"

namespace quillon {
namespace {

constexpr DWORD kBellFrequency = 1000;  // Hz
constexpr DWORD kBellDuration = 250;    // ms

}  // namespace

Win32Bell::~Win32Bell() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Win32Bell::ring() {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_ = true;
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  wake_.notify_all();
}

void Win32Bell::run() {
  prepareThreadForFaults();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || stopping_; });
    if (stopping_) return;
    pending_ = false;
    lock.unlock();
    // Beep plays on the PC speaker or the sound card and returns when done.
    ::Beep(kBellFrequency, kBellDuration);
    lock.lock();
  }
}

}  // namespace quillon
