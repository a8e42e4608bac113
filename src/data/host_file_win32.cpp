// Story files on Windows: `/` and `\` both separate folders, names are found
// regardless of letter case as Windows finds them, and only regular files are
// opened.
//
// Story folders come from strangers, so a relative story path must stay
// beneath the story folder: no ".." of its text may climb above it, and once
// the file is open, its final path (after every symbolic link and junction on
// the way) must still lie beneath the story folder's own final path. The
// check is made on the open handle, so nothing can be swapped in between.
// Device names (CON, NUL, COM1 ...) and device paths (\\.\, \\?\) are refused
// before anything is opened, so a story never waits on a device.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/host_file.h"

namespace quillon {
namespace {

StoryFileOpening refused(StoryPathStatus status) { return {status, kNoHostFile}; }

bool isSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string_view> componentsOf(std::string_view path) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    if (end > start) components.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

char foldAsciiCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether a component names one of the devices Windows finds in every
// folder: the name before its first "." (trailing blanks and dots aside)
// is CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9 or LPT0-9 (digits ¹²³ too).
bool namesDevice(std::string_view component) {
  std::string_view stem = component.substr(0, component.find('.'));
  while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.remove_suffix(1);
  std::string lower(stem);
  std::transform(lower.begin(), lower.end(), lower.begin(), foldAsciiCase);
  static constexpr std::array<std::string_view, 6> kNames = {"con", "prn",    "aux",
                                                             "nul", "conin$", "conout$"};
  if (std::find(kNames.begin(), kNames.end(), lower) != kNames.end()) return true;
  if (lower.size() < 4 || (lower.compare(0, 3, "com") != 0 && lower.compare(0, 3, "lpt") != 0)) {
    return false;
  }
  const std::string_view digit = std::string_view(lower).substr(3);
  // The superscript digits in the ANSI code page (1252) and in UTF-8.
  return (digit.size() == 1 && ((digit[0] >= '0' && digit[0] <= '9') || digit == "\xB9" ||
                                digit == "\xB2" || digit == "\xB3")) ||
         digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

// Whether some ".." of a relative path climbs above the folder it starts in,
// judged on the text alone ("a/../b" stays, "a/../../b" climbs).
bool climbsAboveStart(const std::vector<std::string_view>& components) {
  int64_t depth = 0;
  for (const std::string_view component : components) {
    if (component == "..") {
      if (--depth < 0) return true;
    } else if (component != ".") {
      ++depth;
    }
  }
  return false;
}

// A path the host resolves from its own roots: a drive ("C:..."), a UNC
// share or the current drive's root ("\...").
bool isAbsolute(std::string_view path) {
  if (!path.empty() && isSeparator(path.front())) return true;
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::optional<std::wstring> wideFromHost(std::string_view text) {
  if (text.empty()) return std::wstring();
  const int length = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(),
                                           static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        wide.data(), length);
  return wide;
}

StoryPathStatus statusOfError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return StoryPathStatus::NotFound;
    case ERROR_CANT_RESOLVE_FILENAME:
      return StoryPathStatus::LinkLoop;
    default:  // ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION and the rest
      return StoryPathStatus::NotReadable;
  }
}

// The final path of an open file or folder, links resolved.
std::optional<std::wstring> finalPath(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) return std::nullopt;
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length + 1);
  }
}

bool equalIgnoringCase(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether `inner` lies strictly beneath the folder `outer`.
bool liesBeneath(std::wstring_view inner, std::wstring_view outer) {
  while (!outer.empty() && outer.back() == L'\\') outer.remove_suffix(1);
  return inner.size() > outer.size() + 1 && inner[outer.size()] == L'\\' &&
         equalIgnoringCase(inner.substr(0, outer.size()), outer);
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) ::CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }
  HANDLE release() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
  }

 private:
  HANDLE handle_;
};

// Opens `path` for reading if it is a regular file on a disk. Folders are
// looked at first, as CreateFile refuses them with a less telling error.
StoryFileOpening openRegularFile(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return refused(statusOfError(::GetLastError()));
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || (attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
    return refused(StoryPathStatus::NotRegularFile);
  }
  Handle file(::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) return refused(statusOfError(::GetLastError()));
  BY_HANDLE_FILE_INFORMATION information{};
  if (::GetFileType(file.get()) != FILE_TYPE_DISK ||
      !::GetFileInformationByHandle(file.get(), &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return refused(StoryPathStatus::NotRegularFile);
  }
  // The end is sought once to learn the size; a file that cannot seek is
  // refused. Reading then starts from the first byte.
  LARGE_INTEGER none{};
  if (!::SetFilePointerEx(file.get(), none, nullptr, FILE_END) ||
      !::SetFilePointerEx(file.get(), none, nullptr, FILE_BEGIN)) {
    return refused(StoryPathStatus::CannotSeek);
  }
  return {StoryPathStatus::Opened, reinterpret_cast<HostFileHandle>(file.release())};
}

}  // namespace

StoryFileOpening openStoryFile(const StoryRoot& root, std::string_view storyPath) {
  // A NUL would silently cut the path short and name another file.
  if (storyPath.empty() || storyPath.find('\0') != std::string_view::npos) {
    return refused(StoryPathStatus::NotFound);
  }
  // \\.\ and \\?\ reach devices and raw names; they are never story files.
  if (storyPath.size() >= 4 && isSeparator(storyPath[0]) && isSeparator(storyPath[1]) &&
      (storyPath[2] == '.' || storyPath[2] == '?') && isSeparator(storyPath[3])) {
    return refused(StoryPathStatus::NotRegularFile);
  }
  const bool absolute = isAbsolute(storyPath);
  const std::vector<std::string_view> components = componentsOf(
      absolute && storyPath.size() >= 2 && storyPath[1] == ':' ? storyPath.substr(2) : storyPath);
  if (components.empty()) return refused(StoryPathStatus::NotRegularFile);  // a folder
  for (const std::string_view component : components) {
    if (namesDevice(component)) return refused(StoryPathStatus::NotRegularFile);
    // A colon past the drive names a file's alternate data stream.
    if (component.find(':') != std::string_view::npos) return refused(StoryPathStatus::NotFound);
  }
  const std::string_view last = components.back();
  if (last == "." || last == ".." || isSeparator(storyPath.back())) {
    return refused(StoryPathStatus::NotRegularFile);  // names a folder
  }
  const std::optional<std::wstring> path = wideFromHost(storyPath);
  if (!path) return refused(StoryPathStatus::NotFound);
  if (absolute) return openRegularFile(*path);

  // Judged on the text first, so that whether a path opens cannot depend on
  // the folder's own name: "../story/x" climbs above a folder called story.
  if (climbsAboveStart(components)) return refused(StoryPathStatus::ClimbsAboveFolder);
  std::wstring folder = L".";
  if (!root.folder.empty()) {
    const std::optional<std::wstring> wide = wideFromHost(root.folder);
    if (!wide) return refused(StoryPathStatus::NotFound);
    folder = *wide;
  }
  // The folder's final path, for the confinement check below.
  const Handle folderHandle(::CreateFileW(folder.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!folderHandle.valid()) return refused(statusOfError(::GetLastError()));
  const std::optional<std::wstring> folderPath = finalPath(folderHandle.get());
  if (!folderPath) return refused(StoryPathStatus::NotReadable);

  StoryFileOpening opening = openRegularFile(folder + L"\\" + *path);
  if (opening.status != StoryPathStatus::Opened) return opening;
  const std::optional<std::wstring> filePath = finalPath(reinterpret_cast<HANDLE>(opening.file));
  if (!filePath || !liesBeneath(*filePath, *folderPath)) {
    closeHostFile(opening.file);
    return refused(StoryPathStatus::LinkLeadsOutside);
  }
  return opening;
}

std::size_t readHostFile(HostFileHandle file, unsigned char* buffer, std::size_t size) {
  if (file == kNoHostFile) return 0;
  constexpr std::size_t kMostAtOnce = 1 << 30;
  DWORD count = 0;
  if (!::ReadFile(reinterpret_cast<HANDLE>(file), buffer,
                  static_cast<DWORD>(std::min(size, kMostAtOnce)), &count, nullptr)) {
    return 0;
  }
  return count;
}

void closeHostFile(HostFileHandle file) {
  if (file != kNoHostFile) ::CloseHandle(reinterpret_cast<HANDLE>(file));
}

}  // namespace quillon
