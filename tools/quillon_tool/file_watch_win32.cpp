// The file watch on Windows' change notifications, with an event to stop the
// wait.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "quillon_tool/file_watch.h"

namespace quillon::tool {
namespace {

// A file written, created, renamed over or removed.
constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_FILE_NAME;

// Holds one change-notification handle per watched folder and one stop event, and owns them all:
// the destructor closes each of them once, which is why copying is deleted.
class ChangeNotificationWatch : public FileWatch {
 public:
  ChangeNotificationWatch(std::vector<HANDLE> changes, HANDLE stopEvent)
      : changes_(std::move(changes)), stopEvent_(stopEvent) {}
  ~ChangeNotificationWatch() override {
    for (const HANDLE change : changes_) ::FindCloseChangeNotification(change);
    ::CloseHandle(stopEvent_);
  }
  ChangeNotificationWatch(const ChangeNotificationWatch&) = delete;
  ChangeNotificationWatch& operator=(const ChangeNotificationWatch&) = delete;

  // The stop event goes first in the handle array because, when several objects are signalled,
  // WaitForMultipleObjects reports the lowest index, so a pending stop wins over pending changes.
  bool waitForChange() override {
    std::vector<HANDLE> handles{stopEvent_};
    handles.insert(handles.end(), changes_.begin(), changes_.end());
    const DWORD which = ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(),
                                                 FALSE, INFINITE);
    // Index 0 (the stop event), WAIT_TIMEOUT and WAIT_FAILED all fall outside the folder range;
    // with two folders the array holds 3 handles and only WAIT_OBJECT_0 + 1 and + 2 count as a
    // change. The event is manual-reset, so after stop() every later wait also returns false.
    if (which < WAIT_OBJECT_0 + 1 || which >= WAIT_OBJECT_0 + handles.size()) return false;
    // Everything that came at once is one change: rearm every folder's
    // notification, and take the ones already signalled with it.
    for (const HANDLE change : changes_) {
      // A zero timeout only polls. Each signalled handle is rearmed until it reads unsignalled,
      // swallowing changes that were already queued. A rearm that fails ends the watch.
      while (::WaitForSingleObject(change, 0) == WAIT_OBJECT_0) {
        if (!::FindNextChangeNotification(change)) return false;
      }
    }
    return true;
  }

  void stop() override { ::SetEvent(stopEvent_); }

 private:
  std::vector<HANDLE> changes_;
  HANDLE stopEvent_;
};

}  // namespace

// FALSE asks for the folder itself only, not its subfolders.
std::unique_ptr<FileWatch> watchFolders(const std::vector<std::filesystem::path>& folders,
                                        std::string& error) {
  std::vector<HANDLE> changes;
  for (const std::filesystem::path& folder : folders) {
    const HANDLE change = ::FindFirstChangeNotificationW(folder.wstring().c_str(), FALSE, kChanges);
    // On failure the handles made for earlier folders are closed before returning, so a partial
    // watch leaks nothing.
    if (change == INVALID_HANDLE_VALUE) {
      error =
          "cannot watch " + folder.string() + " (error " + std::to_string(::GetLastError()) + ")";
      for (const HANDLE made : changes) ::FindCloseChangeNotification(made);
      return nullptr;
    }
    changes.push_back(change);
  }
  // Manual-reset (TRUE) and initially unsignalled (FALSE), so one SetEvent stays seen by every
  // later wait.
  const HANDLE stopEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (stopEvent == nullptr) {
    error = "cannot make an event (error " + std::to_string(::GetLastError()) + ")";
    for (const HANDLE made : changes) ::FindCloseChangeNotification(made);
    return nullptr;
  }
  return std::make_unique<ChangeNotificationWatch>(std::move(changes), stopEvent);
}

}  // namespace quillon::tool
