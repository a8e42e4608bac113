// POSIX: mkfifo, setenv and write(2).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "support/test_host.h"

namespace quillon {

// The process umask can still take bits away from the owner-only mode 0600; mkfifo returns 0 only
// when the FIFO was made.
bool makeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

bool makeSymbolicLink(const std::filesystem::path& target, const std::filesystem::path& at) {
  std::error_code error;
  // The error_code overload turns a refusal into false instead of an exception.
  std::filesystem::create_symlink(target, at, error);
  return !error;
}

int hostExitStatus(int32_t status) {
  // Casting to uint32_t before the mask gives the same low byte a negative status has in two's
  // complement.
  return static_cast<int>(static_cast<uint32_t>(status) & 0xFFu);
}

void setEnvironmentVariable(const char* name, const char* value) { ::setenv(name, value, 1); }

void writeUnbuffered(StandardStream stream, const char* text) {
  const int fd = stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
  [[maybe_unused]] const ssize_t ignored = ::write(fd, text, std::strlen(text));
}

}  // namespace quillon
