// What the record reader makes of a story path's status, on every platform.
#include "data/host_file.h"

#include "errors/error_numbers.h"

namespace quillon {

// Opened gives 0 and CannotSeek the illegal-function-call number; every refusal breaks out of the
// switch to the shared file-not-found return below, as would any value not listed.
int32_t errorNumberFor(StoryPathStatus status) {
  switch (status) {
    case StoryPathStatus::Opened:
      return kNoError;
    case StoryPathStatus::CannotSeek:
      return kIllegalFunctionCall;
    case StoryPathStatus::NotFound:
    case StoryPathStatus::ClimbsAboveFolder:
    case StoryPathStatus::LinkLeadsOutside:
    case StoryPathStatus::LinkLoop:
    case StoryPathStatus::NotRegularFile:
    case StoryPathStatus::NotReadable:
      break;
  }
  return kFileNotFound;
}

// The handle is copied whatever the status, so a refused opening leaves `file` as the opening's
// kNoHostFile.
int32_t openHostFile(const StoryRoot& root, std::string_view storyPath, HostFileHandle& file) {
  const StoryFileOpening opening = openStoryFile(root, storyPath);
  file = opening.file;
  return errorNumberFor(opening.status);
}

}  // namespace quillon
