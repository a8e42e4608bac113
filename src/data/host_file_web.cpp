// Story files in the browser: the story's packed files stand for its folder.
// Paths are resolved as on the desktop: `\` and `/` separate folders, a name
// that differs only in letter case is found (an exact name wins, else the
// first in byte order), no ".." may climb above the story folder, and only
// files open. Nothing outside the story exists here, so an absolute path
// finds nothing.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/host_file.h"
#include "data/story_pack.h"

namespace quillon {

namespace {

struct Entry {
  bool isFile = false;
  std::size_t file = 0;  // index into the files, for a file
};
using Folder = std::map<std::string, Entry>;  // by name, in byte order

struct ServedStory {
  std::vector<PackedFile> files;
  std::map<std::string, Folder> folders;  // by folder path, "" for the story folder
};
ServedStory gStory;

struct OpenFile {
  const std::string* content = nullptr;
  std::size_t position = 0;
};
std::vector<OpenFile> gOpenFiles;

char foldAsciiCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return foldAsciiCase(x) == foldAsciiCase(y);
         });
}

std::vector<std::string> splitPath(std::string_view path) {
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) components.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  // A trailing "/" asks for a folder.
  if (!path.empty() && path.back() == '/') components.emplace_back(".");
  return components;
}

std::string joinPath(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// The entry of `folder` named `name`, exactly or else ignoring case.
const Entry* findEntry(const Folder& folder, const std::string& name, std::string& found) {
  if (const auto exact = folder.find(name); exact != folder.end()) {
    found = exact->first;
    return &exact->second;
  }
  for (const auto& [candidate, entry] : folder) {
    if (equalIgnoringAsciiCase(candidate, name)) {
      found = candidate;
      return &entry;
    }
  }
  return nullptr;
}

// Whether some ".." climbs above the story folder, judged on the text alone
// ("a/../b" stays, "a/../../b" climbs), before any name is looked up.
bool climbsAboveStart(const std::vector<std::string>& components) {
  int64_t depth = 0;
  for (const std::string& name : components) {
    if (name == "..") {
      if (--depth < 0) return true;
    } else if (name != ".") {
      ++depth;
    }
  }
  return false;
}

StoryFileOpening refused(StoryPathStatus status) { return {status, kNoHostFile}; }

StoryFileOpening openFile(std::size_t index) {
  const auto handle = static_cast<HostFileHandle>(gOpenFiles.size());
  gOpenFiles.push_back(OpenFile{&gStory.files[index].content, 0});
  return {StoryPathStatus::Opened, handle};
}

OpenFile* openFileOf(HostFileHandle file) {
  if (file < 0 || static_cast<std::size_t>(file) >= gOpenFiles.size()) return nullptr;
  OpenFile& open = gOpenFiles[static_cast<std::size_t>(file)];
  return open.content == nullptr ? nullptr : &open;
}

}  // namespace

void servePackedStory(std::vector<PackedFile> files) {
  gOpenFiles.clear();
  gStory = ServedStory{};
  gStory.files = std::move(files);
  gStory.folders[""];
  for (std::size_t index = 0; index < gStory.files.size(); ++index) {
    const std::vector<std::string> components = splitPath(gStory.files[index].path);
    std::string folder;
    for (std::size_t i = 0; i < components.size(); ++i) {
      const bool last = i + 1 == components.size();
      Entry& entry = gStory.folders[folder][components[i]];
      if (last) entry = Entry{true, index};
      folder = joinPath(folder, components[i]);
      if (!last) gStory.folders[folder];
    }
  }
}

StoryFileOpening openStoryFile(const StoryRoot& /*root*/, std::string_view storyPath) {
  if (storyPath.empty() || storyPath.find('\0') != std::string_view::npos) {
    return refused(StoryPathStatus::NotFound);
  }
  std::string path(storyPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.front() == '/') return refused(StoryPathStatus::NotFound);
  const std::vector<std::string> components = splitPath(path);
  if (components.empty()) return refused(StoryPathStatus::NotRegularFile);  // the folder itself
  if (climbsAboveStart(components)) return refused(StoryPathStatus::ClimbsAboveFolder);
  // Folders entered so far, by their real names.
  std::vector<std::string> folders{""};
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string& name = components[i];
    const bool last = i + 1 == components.size();
    if (name == "." || name == "..") {
      if (name == "..") folders.pop_back();
      if (last) return refused(StoryPathStatus::NotRegularFile);
      continue;
    }
    std::string found;
    const Entry* entry = findEntry(gStory.folders[folders.back()], name, found);
    if (entry == nullptr) return refused(StoryPathStatus::NotFound);
    if (last)
      return entry->isFile ? openFile(entry->file) : refused(StoryPathStatus::NotRegularFile);
    if (entry->isFile) return refused(StoryPathStatus::NotFound);
    folders.push_back(joinPath(folders.back(), found));
  }
  return refused(StoryPathStatus::NotFound);  // not reached: the last component returns
}

std::size_t readHostFile(HostFileHandle file, unsigned char* buffer, std::size_t size) {
  OpenFile* open = openFileOf(file);
  if (open == nullptr) return 0;
  const std::size_t count = std::min(size, open->content->size() - open->position);
  std::copy_n(open->content->data() + open->position, count, buffer);
  open->position += count;
  return count;
}

void closeHostFile(HostFileHandle file) {
  if (OpenFile* open = openFileOf(file)) {
    open->content = nullptr;
    // Handles are reused once every file is closed, so a long story does not grow the table.
    if (std::none_of(gOpenFiles.begin(), gOpenFiles.end(),
                     [](const OpenFile& f) { return f.content != nullptr; })) {
      gOpenFiles.clear();
    }
  }
}

}  // namespace quillon
