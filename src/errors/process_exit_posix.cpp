// POSIX: the calls the signal path may make (sigaction, write, _exit), and the
// redirection of the standard streams at start-up.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "errors/process_exit.h"

namespace quillon {

namespace {

// Where the message goes: standard error unless the streams were set aside;
// -1 when the program started without one.
std::atomic<int> gMessageStream{STDERR_FILENO};
static_assert(std::atomic<int>::is_always_lock_free, "the signal path reads gMessageStream");

}  // namespace

void setStandardStreamsAside() {
  // Above the standard descriptors, and not inherited by programs a library
  // starts: a helper that outlived the player would keep the user's pipe open.
  const int kept = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  // Inherited on purpose: helpers get /dev/null as their streams too.
  const int nowhere = ::open("/dev/null", O_RDWR);
  if (nowhere < 0) {
    // Nothing to point the streams at: better the libraries' noise than no
    // message at all.
    if (kept >= 0) ::close(kept);
    return;
  }
  // A missing standard stream is filled too, so that no file a library opens
  // later becomes standard output or standard error.
  ::dup2(nowhere, STDOUT_FILENO);
  ::dup2(nowhere, STDERR_FILENO);
  if (nowhere > STDERR_FILENO) ::close(nowhere);
  gMessageStream.store(kept);
}

void beginProcessEnding() {
  // Process-wide and async-signal-safe; the process is ending, so no one
  // else relies on SIGPIPE any more.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

void writeToStandardError(const char* bytes, std::size_t length) {
  const int stream = gMessageStream.load();
  if (stream < 0) return;  // started without standard error: the status still tells
  while (length > 0) {
    const ssize_t written = ::write(stream, bytes, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // broken or full: the text is lost, the status still tells
    }
    if (written == 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

void exitProcessNow(int32_t status) {
  // The host keeps the low 8 bits of the status.
  ::_exit(status);
}

}  // namespace quillon
