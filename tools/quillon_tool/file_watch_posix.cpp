// The file watch on Linux's inotify, with a pipe to stop the wait.
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "quillon_tool/file_watch.h"

namespace quillon::tool {
namespace {

// A file saved in place ends with a close after writing; one saved by
// renaming a new copy over it arrives by a move; a removed one is gone.
constexpr uint32_t kChanges = IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE;
constexpr std::size_t kEventBuffer = 4096;

class InotifyWatch : public FileWatch {
 public:
  InotifyWatch(int notify, std::array<int, 2> stopPipe) : notify_(notify), stopPipe_(stopPipe) {}
  ~InotifyWatch() override {
    close(notify_);
    close(stopPipe_[0]);
    close(stopPipe_[1]);
  }
  InotifyWatch(const InotifyWatch&) = delete;
  InotifyWatch& operator=(const InotifyWatch&) = delete;

  bool waitForChange() override {
    std::array<pollfd, 2> fds{{{notify_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}}};
    for (;;) {
      if (poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (fds[1].revents != 0) return false;
      if ((fds[0].revents & POLLIN) == 0) return false;
      // Everything that came at once is one change.
      std::array<char, kEventBuffer> events{};
      while (read(notify_, events.data(), events.size()) > 0) {
      }
      return true;
    }
  }

  void stop() override {
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(stopPipe_[1], &byte, 1);
  }

 private:
  int notify_;
  std::array<int, 2> stopPipe_;
};

}  // namespace

std::unique_ptr<FileWatch> watchFolders(const std::vector<std::filesystem::path>& folders,
                                        std::string& error) {
  const int notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notify < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  for (const std::filesystem::path& folder : folders) {
    if (inotify_add_watch(notify, folder.c_str(), kChanges) < 0) {
      error = folder.string() + ": " + std::strerror(errno);
      close(notify);
      return nullptr;
    }
  }
  std::array<int, 2> stopPipe{};
  if (pipe2(stopPipe.data(), O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    close(notify);
    return nullptr;
  }
  return std::make_unique<InotifyWatch>(notify, stopPipe);
}

}  // namespace quillon::tool
