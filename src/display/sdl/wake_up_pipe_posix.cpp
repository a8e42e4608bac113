// POSIX: a non-blocking pipe; only whether it holds a byte matters.
#include "display/sdl/wake_up_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quillon {

WakeUpPipe::WakeUpPipe() {
  int ends[2];
  if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
  }
}

WakeUpPipe::~WakeUpPipe() {
  if (readEnd_ >= 0) {
    ::close(readEnd_);
    ::close(writeEnd_);
  }
}

void WakeUpPipe::signal() const {
  if (writeEnd_ < 0) {
    return;
  }
  const int savedErrno = errno;  // a signal handler must leave it as it was
  const char byte = 1;
  // A full pipe already wakes the reader: a failed write loses nothing.
  ssize_t written = 0;
  do {
    written = ::write(writeEnd_, &byte, 1);
  } while (written < 0 && errno == EINTR);
  errno = savedErrno;
}

void WakeUpPipe::drain() const {
  if (readEnd_ < 0) {
    return;
  }
  char bytes[64];
  ssize_t count = 0;
  do {
    count = ::read(readEnd_, bytes, sizeof bytes);
  } while (count > 0 || (count < 0 && errno == EINTR));
}

}  // namespace quillon
