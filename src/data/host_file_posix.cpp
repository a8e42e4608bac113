// Story files on a POSIX host: `\` becomes `/`, names that differ from the
// story's only in letter case are found, and only regular files are opened.
//
// Story folders come from strangers, so a relative story path is resolved
// here, beneath the story folder, one component at a time: each folder is
// entered from a descriptor of the one before, symbolic links are read and
// followed by hand, and the depth below the story folder is known at every
// step, so a path that would leave the folder is refused. Nothing above the
// story folder is looked at: what the user can open, the player opens, even
// where a parent folder may not be searched.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/host_file.h"
#include "display/letter_case.h"

namespace quillon {
namespace {

// Links followed in one path at most, as the kernels count them; more is a loop.
constexpr int kMostLinks = 40;
// A link's target is read into a buffer grown up to this size.
constexpr std::size_t kLongestLinkTarget = 1 << 16;
constexpr std::size_t kFirstLinkBuffer = 256;

// Folders are entered only to look names up in them, which needs permission
// to search them and no more.
#if defined(O_PATH)
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#elif defined(O_SEARCH)
constexpr int kFolderFlags = O_SEARCH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// A descriptor, closed when its owner goes.
class Descriptor {
 public:
  explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return descriptor_; }
  bool valid() const { return descriptor_ >= 0; }
  int release() { return std::exchange(descriptor_, -1); }

 private:
  int descriptor_;
};

int openAt(int folder, const char* name, int flags) {
  int descriptor;
  do {
    descriptor = openat(folder, name, flags);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

StoryFileOpening refused(StoryPathStatus status) { return {status, kNoHostFile}; }

StoryPathStatus statusOfError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return StoryPathStatus::NotFound;
    case ELOOP:
      return StoryPathStatus::LinkLoop;
    default:  // EACCES, EPERM, and whatever else the host refuses with
      return StoryPathStatus::NotReadable;
  }
}

// The entry of `folder` whose name equals `name` ignoring case. Of several
// such entries the first in byte order is taken, so the choice does not depend
// on the order in which the host lists them.
std::optional<std::string> findIgnoringCase(int folder, std::string_view name) {
  const int listed = openAt(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return std::nullopt;
  DIR* listing = fdopendir(listed);
  if (listing == nullptr) {
    close(listed);
    return std::nullopt;
  }
  std::optional<std::string> best;
  while (const dirent* entry = readdir(listing)) {
    const std::string_view candidate(entry->d_name);
    if (equalIgnoringAsciiCase(candidate, name) && (!best || candidate < *best)) {
      best = std::string(candidate);
    }
  }
  closedir(listing);
  return best;
}

// Whether some ".." of a relative path climbs above the folder it starts in,
// judged on the text alone ("a/../b" stays, "a/../../b" climbs).
bool climbsAboveStart(std::string_view path) {
  int64_t depth = 0;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view component = path.substr(start, end - start);
    if (component == "..") {
      if (--depth < 0) return true;
    } else if (!component.empty() && component != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return false;
}

struct Component {
  std::string name;
  bool fromLink;  // part of a symbolic link's target
};

// Puts the components of `path` in front of those still to walk, which are
// kept in reverse (the next one last). Empty components are dropped; a
// trailing "/" adds ".", so that the path must still name a folder.
void walkNext(std::string_view path, bool fromLink, std::vector<Component>& pending) {
  std::vector<Component> components;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) components.push_back({std::string(path.substr(start, end - start)), fromLink});
    start = end + 1;
  }
  if (!path.empty() && path.back() == '/') components.push_back({".", fromLink});
  pending.insert(pending.end(), components.rbegin(), components.rend());
}

std::optional<std::string> readLink(int folder, const std::string& name) {
  std::string target(kFirstLinkBuffer, '\0');
  for (;;) {
    const ssize_t length = readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      return target;
    }
    if (target.size() >= kLongestLinkTarget) {
      errno = ENAMETOOLONG;
      return std::nullopt;
    }
    target.resize(target.size() * 2);
  }
}

// Opens the regular file `name` of `folder` for reading. The entry was a
// regular file when looked at; should it have turned into a link or a FIFO
// since, O_NOFOLLOW refuses the link and O_NONBLOCK keeps the open from
// waiting for a writer (regular files ignore that mode, and it is cleared
// once the type is known).
StoryFileOpening openRegularFile(int folder, const std::string& name) {
  Descriptor file(openAt(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!file.valid()) return refused(statusOfError(errno));
  struct stat status {};
  if (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return refused(StoryPathStatus::NotRegularFile);
  }
  const int flags = fcntl(file.get(), F_GETFL);
  if (flags >= 0) fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
  // The end is sought once to learn the size; a file that cannot seek is
  // refused. Reading then starts from the first byte.
  if (lseek(file.get(), 0, SEEK_END) < 0 || lseek(file.get(), 0, SEEK_SET) < 0) {
    return refused(StoryPathStatus::CannotSeek);
  }
  return {StoryPathStatus::Opened, file.release()};
}

// Walks `path` from `root`. Every folder entered stays open on the stack, so
// ".." returns to the folder the walk came from, and the stack's height is
// the depth below the root. Confined, the walk may not climb above the root
// and no link may start again from the host's root; otherwise `root` is the
// host's root, which is its own parent.
StoryFileOpening walk(Descriptor root, bool confined, std::string_view path) {
  std::vector<Descriptor> folders;
  folders.push_back(std::move(root));
  std::vector<Component> pending;
  walkNext(path, false, pending);
  if (pending.empty()) return refused(StoryPathStatus::NotRegularFile);  // the root itself
  int links = 0;
  while (!pending.empty()) {
    Component component = std::move(pending.back());
    pending.pop_back();
    const bool last = pending.empty();
    if (component.name == "." || component.name == "..") {
      if (component.name == ".." && folders.size() > 1) {
        folders.pop_back();
      } else if (component.name == ".." && confined) {
        return refused(component.fromLink ? StoryPathStatus::LinkLeadsOutside
                                          : StoryPathStatus::ClimbsAboveFolder);
      }
      if (last) return refused(StoryPathStatus::NotRegularFile);  // a folder
      continue;
    }

    const int folder = folders.back().get();
    std::string name = std::move(component.name);
    struct stat status {};
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return refused(statusOfError(errno));
      std::optional<std::string> match = findIgnoringCase(folder, name);
      if (!match) return refused(StoryPathStatus::NotFound);
      name = std::move(*match);
      if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return refused(statusOfError(errno));
      }
    }

    if (S_ISLNK(status.st_mode)) {
      if (++links > kMostLinks) return refused(StoryPathStatus::LinkLoop);
      const std::optional<std::string> target = readLink(folder, name);
      if (!target) return refused(statusOfError(errno));
      if (target->empty()) return refused(StoryPathStatus::NotFound);
      if (target->front() == '/') {
        if (confined) return refused(StoryPathStatus::LinkLeadsOutside);
        folders.erase(folders.begin() + 1, folders.end());
      }
      walkNext(*target, true, pending);
      continue;
    }
    if (last) {
      if (!S_ISREG(status.st_mode)) return refused(StoryPathStatus::NotRegularFile);
      return openRegularFile(folder, name);
    }
    if (!S_ISDIR(status.st_mode)) return refused(StoryPathStatus::NotFound);
    Descriptor entered(openAt(folder, name.c_str(), kFolderFlags | O_NOFOLLOW));
    if (!entered.valid()) return refused(statusOfError(errno));
    folders.push_back(std::move(entered));
  }
  return refused(StoryPathStatus::NotFound);  // not reached: the last component returns
}

}  // namespace

StoryFileOpening openStoryFile(const StoryRoot& root, std::string_view storyPath) {
  // A NUL would silently cut the path short and name another file.
  if (storyPath.empty() || storyPath.find('\0') != std::string_view::npos) {
    return refused(StoryPathStatus::NotFound);
  }
  std::string path(storyPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.front() == '/') {
    Descriptor hostRoot(openAt(AT_FDCWD, "/", kFolderFlags));
    if (!hostRoot.valid()) return refused(statusOfError(errno));
    return walk(std::move(hostRoot), false, std::string_view(path).substr(1));
  }
  // Judged on the text first, so that whether a path opens cannot depend on
  // the folder's own name: "../story/x" climbs above a folder called story.
  if (climbsAboveStart(path)) return refused(StoryPathStatus::ClimbsAboveFolder);
  Descriptor folder(
      openAt(AT_FDCWD, root.folder.empty() ? "." : root.folder.c_str(), kFolderFlags));
  if (!folder.valid()) return refused(statusOfError(errno));
  return walk(std::move(folder), true, path);
}

std::size_t readHostFile(HostFileHandle file, unsigned char* buffer, std::size_t size) {
  if (file < 0) return 0;
  ssize_t count;
  do {
    count = read(static_cast<int>(file), buffer, size);
  } while (count < 0 && errno == EINTR);
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

void closeHostFile(HostFileHandle file) {
  if (file >= 0) close(static_cast<int>(file));
}

}  // namespace quillon
