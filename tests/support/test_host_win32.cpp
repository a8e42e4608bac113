// Windows: no FIFOs in the file system; _putenv_s and WriteFile.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "support/test_host.h"

namespace quillon {

// Always false, so a test that needs a FIFO sees the host refuse.
bool makeFifo(const std::filesystem::path&) { return false; }

bool makeSymbolicLink(const std::filesystem::path& target, const std::filesystem::path& at) {
  std::error_code error;
  // The target is looked up from the link's own folder, where a relative target is followed from.
  // A target that is missing or unreadable counts as a file, because is_directory reports false
  // through error.
  const bool folder = std::filesystem::is_directory(at.parent_path() / target, error);
  // The directory flag has to match the target's kind. The unprivileged flag lets developer mode
  // make the link without the privilege. A zero result means no link was made.
  if (::CreateSymbolicLinkW(at.c_str(), target.c_str(),
                            (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
                                SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) == 0) {
    return false;
  }
  // Some hosts (Wine) make a link that nothing follows: that is no link.
  const HANDLE followed =
      ::CreateFileW(at.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // Opening with no access rights and backup semantics works on folders as well as files. On
  // failure the link is deleted with the call for its kind, so no dead link is left behind.
  if (followed == INVALID_HANDLE_VALUE) {
    if (folder) {
      ::RemoveDirectoryW(at.c_str());
    } else {
      ::DeleteFileW(at.c_str());
    }
    return false;
  }
  ::CloseHandle(followed);
  return true;
}

// Windows keeps all 32 bits, so the status comes back unchanged.
int hostExitStatus(int32_t status) { return status; }

void setEnvironmentVariable(const char* name, const char* value) { ::_putenv_s(name, value); }

void writeUnbuffered(StandardStream stream, const char* text) {
  const HANDLE handle =
      ::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD written = 0;
  ::WriteFile(handle, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

}  // namespace quillon
