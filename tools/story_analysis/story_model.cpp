#include "story_analysis/story_model.h"

#include <algorithm>

#include "data/record_reader.h"
#include "player/story_state.h"

namespace quillon::tool {
namespace {

// A slot the player never uses, for reading a page file a second time.
constexpr int32_t kLayoutSlot = 2;

// Where each field lies when every field is read as text: how the file's
// lines divide into fields, whatever the player reads each one as.
std::vector<FieldSpan> textFieldSpans(const StoryRoot& folder, const std::string& path) {
  closeSlot(kLayoutSlot);
  if (openForInput(folder, path, kLayoutSlot) != 0) return {};
  const FieldRecorder recorder(kLayoutSlot);
  while (!slotAtEnd(kLayoutSlot)) readString(kLayoutSlot);
  closeSlot(kLayoutSlot);
  return recorder.spans;
}

}  // namespace

std::string displayPath(std::string_view playerPath) {
  std::string shown(playerPath);
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
}

std::string refusalReason(StoryPathStatus status) {
  switch (status) {
    case StoryPathStatus::Opened:
      return "it opens";
    case StoryPathStatus::NotFound:
      return "no such file";
    case StoryPathStatus::ClimbsAboveFolder:
      return "its \"..\" climbs above the story folder";
    case StoryPathStatus::LinkLeadsOutside:
      return "a symbolic link on its way leads outside the story folder";
    case StoryPathStatus::LinkLoop:
      return "its symbolic links go round in a loop";
    case StoryPathStatus::NotRegularFile:
      return "not a regular file";
    case StoryPathStatus::NotReadable:
      return "permission denied: this user may not read it or search a folder on its way";
    case StoryPathStatus::CannotSeek:
      return "its end cannot be sought";
  }
  return "no such file";
}

std::string cannotBeOpened(StoryPathStatus status) {
  return "cannot be opened (" + refusalReason(status) + ")";
}

// Absolute, so that the story's paths do not depend on the working directory.
Story::Story(std::filesystem::path root) : root_(std::filesystem::absolute(root)) {}

StoryPathStatus Story::openStatus(const std::string& playerPath) {
  if (const auto known = openStatuses_.find(playerPath); known != openStatuses_.end()) {
    return known->second;
  }
  const StoryFileOpening opening = openStoryFile(folder(), playerPath);
  closeHostFile(opening.file);
  openStatuses_.emplace(playerPath, opening.status);
  return opening.status;
}

int32_t Story::openError(const std::string& playerPath) {
  return errorNumberFor(openStatus(playerPath));
}

const PageFile& Story::pageFile(int32_t page) {
  const std::string path = pageFilePath(page, 0);
  if (const auto known = pageFiles_.find(path); known != pageFiles_.end()) return known->second;
  PageFile file;
  file.file = displayPath(path);
  file.openStatus = openStatus(path);
  file.openError = errorNumberFor(file.openStatus);
  if (file.exists()) {
    // The player's own loader. The file opened just now; should it have gone
    // since, its open fails as the player's would, and nothing more is read.
    file.bytes = readStoryBytes(folder(), path);
    const FieldRecorder recorder(kPageFileSlot);
    const StepResult loaded = loadPageFile(folder(), page, 0, file.fields);
    if (loaded.failed()) file.openError = loaded.error();
    for (std::string& line : file.lines) line = readString(kPageFileSlot);
    while (!slotAtEnd(kPageFileSlot)) {
      const std::string extra = readString(kPageFileSlot);
      if (extra.find_first_not_of(" \t") == std::string::npos) continue;
      if (file.extraFields++ == 0) file.firstExtra = extra;
    }
    closeSlot(kPageFileSlot);
    file.spans = recorder.spans;
    file.textSpans = textFieldSpans(folder(), path);
  }
  return pageFiles_.emplace(path, std::move(file)).first->second;
}

const PageFile* Story::loadedPageFile(const std::string& file) const {
  for (const auto& [path, loaded] : pageFiles_) {
    if (loaded.file == file) return &loaded;
  }
  return nullptr;
}

void Story::listPages() {
  if (listed_) return;
  listed_ = true;
  for (int32_t page = kStartPage; page <= kLastPageWithOwnFile; ++page) {
    const StoryPathStatus status = openStatus(pageFilePath(page, 0));
    if (status == StoryPathStatus::Opened) numberedPages_.push_back(page);
    if (status != StoryPathStatus::Opened && status != StoryPathStatus::NotFound) {
      refusedPages_.push_back(page);
    }
  }
}

const std::vector<int32_t>& Story::numberedPages() {
  listPages();
  return numberedPages_;
}

const std::vector<int32_t>& Story::refusedPages() {
  listPages();
  return refusedPages_;
}

}  // namespace quillon::tool
