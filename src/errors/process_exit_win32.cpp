// Windows: the calls the fault path may make (WriteFile, TerminateProcess),
// and the redirection of the standard streams at start-up.
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>

#include "errors/process_exit.h"

namespace quillon {

namespace {

// The C runtime's _O_BINARY and _O_RDWR, from its <fcntl.h>, which shares
// its name with the POSIX header and so stays out of Windows files.
constexpr int kBinaryMode = 0x8000;
constexpr int kReadWrite = 0x0002;

// Where the message goes: standard error unless the streams were set aside;
// null when the program started without one (as a program started from the
// desktop does).
std::atomic<HANDLE> gMessageStream{nullptr};
std::atomic<bool> gStreamsSetAside{false};

HANDLE standardError() {
  const HANDLE stream = ::GetStdHandle(STD_ERROR_HANDLE);
  return stream == INVALID_HANDLE_VALUE ? nullptr : stream;
}

HANDLE messageStream() { return gStreamsSetAside.load() ? gMessageStream.load() : standardError(); }

}  // namespace

void setStandardStreamsAside() {
  // A private copy that programs a library starts do not inherit.
  HANDLE kept = nullptr;
  const HANDLE error = standardError();
  if (error != nullptr) {
    const HANDLE process = ::GetCurrentProcess();
    if (!::DuplicateHandle(process, error, process, &kept, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
      kept = nullptr;
    }
  }
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE nowhere =
      ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherited, OPEN_EXISTING, 0, nullptr);
  if (nowhere == INVALID_HANDLE_VALUE) {
    // Nothing to point the streams at: better the libraries' noise than no
    // message at all.
    if (kept != nullptr) ::CloseHandle(kept);
    return;
  }
  ::SetStdHandle(STD_OUTPUT_HANDLE, nowhere);
  ::SetStdHandle(STD_ERROR_HANDLE, nowhere);
  // The C runtime's own descriptors and streams lead there too.
  const int descriptor = ::_open("NUL", kReadWrite | kBinaryMode);
  if (descriptor >= 0) {
    std::fflush(stdout);
    std::fflush(stderr);
    ::_dup2(descriptor, 1);
    ::_dup2(descriptor, 2);
    if (descriptor > 2) ::_close(descriptor);
  }
  gMessageStream.store(kept);
  gStreamsSetAside.store(true);
}

void beginProcessEnding() {
  // Windows has no signal for a broken pipe: a write to one just fails.
}

void writeToStandardError(const char* bytes, std::size_t length) {
  const HANDLE stream = messageStream();
  if (stream == nullptr) return;  // started without standard error: the status still tells
  while (length > 0) {
    constexpr std::size_t kMostAtOnce = 1 << 30;
    const DWORD chunk = static_cast<DWORD>(length < kMostAtOnce ? length : kMostAtOnce);
    DWORD written = 0;
    if (!::WriteFile(stream, bytes, chunk, &written, nullptr) || written == 0) {
      return;  // broken or full: the text is lost, the status still tells
    }
    bytes += written;
    length -= written;
  }
}

void exitProcessNow(int32_t status) {
  // At once, as _exit does: no DLL detach notifications that could wait on
  // the presenter thread or on a lock the failing thread holds. Windows keeps
  // all 32 bits of the status.
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(status));
  ::ExitProcess(static_cast<UINT>(status));  // not reached
}

}  // namespace quillon
