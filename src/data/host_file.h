#pragma once
// The platform's file layer for story files: finding a file by a story path
// beneath the story folder, reading its bytes and closing it. Only this layer
// knows the host's paths.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillon {

// An open host file; kNoHostFile marks none. Wide enough for any platform's handle.
using HostFileHandle = std::intptr_t;
inline constexpr HostFileHandle kNoHostFile = -1;

// The story folder: relative story paths start in it and may not leave it.
// A story run is given its folder; the player started without arguments
// plays the working directory.
struct StoryRoot {
  std::string folder;  // a host path; empty for the working directory

  static StoryRoot workingDirectory() { return StoryRoot{}; }
};

// What came of opening a story path: the file, or why there is none.
enum class StoryPathStatus {
  Opened,
  NotFound,           // no file or folder of that name (letter case aside), or an empty path
  ClimbsAboveFolder,  // a ".." of the path climbs above the story folder
  LinkLeadsOutside,   // a symbolic link on the way leads out of the story folder
  LinkLoop,           // symbolic links that lead to one another without end
  NotRegularFile,     // a folder, FIFO, device or socket
  NotReadable,        // the host refuses to open it, or to search a folder on the way
  CannotSeek,         // it opened, but its end cannot be sought
};

struct StoryFileOpening {
  StoryPathStatus status = StoryPathStatus::NotFound;
  HostFileHandle file = kNoHostFile;  // open exactly when status is Opened
};

// Opens a story path for reading. `\` and `/` both separate directories. A
// relative path resolves beneath `root` only: no ".." of the path's own text
// may climb above the root, and symbolic links are followed only while they
// stay inside it (a link with an absolute target, or whose ".." climbs above
// the root, leads outside). Every folder on the way is entered from the one
// before, so nothing above the root needs to be searchable. A component that
// does not exist as written is looked up ignoring ASCII letter case; an
// exact name always wins. Only regular files are opened, and a FIFO or a
// device at the path never blocks. An absolute path is the caller's own
// choice and resolves from the host's root without confinement.
StoryFileOpening openStoryFile(const StoryRoot& root, std::string_view storyPath);

// The record reader's error number for a status: 0 when opened, 1 when the
// end cannot be sought, 2 (file not found) for every refusal.
int32_t errorNumberFor(StoryPathStatus status);

// openStoryFile as an error number; sets `file` when it is 0. On failure
// nothing stays open.
int32_t openHostFile(const StoryRoot& root, std::string_view storyPath, HostFileHandle& file);

// Reads up to `size` bytes from the current position. Returns the count, 0 at
// the end of the file or when the host reports a read failure.
std::size_t readHostFile(HostFileHandle file, unsigned char* buffer, std::size_t size);

// Closes the file, ignoring what the host reports. Async-signal-safe.
void closeHostFile(HostFileHandle file);

}  // namespace quillon
