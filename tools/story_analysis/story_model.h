#pragma once
// A story folder as the player reads it: page files and pictures are read
// through the player's own record reader and page-file code, so every field
// is exactly the value the player gets.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/host_file.h"
#include "data/page_file.h"
#include "story_analysis/field_positions.h"

namespace quillon::tool {

// A path as the player builds it ("pages\L003_000.mem"), shown with "/".
std::string displayPath(std::string_view playerPath);

// Why the player cannot open a file, for a report: "no such file", "a
// symbolic link on its way leads outside the story folder" and so on.
std::string refusalReason(StoryPathStatus status);
// "cannot be opened (<the reason>)".
std::string cannotBeOpened(StoryPathStatus status);

struct PageFile {
  std::string file;       // display path
  int32_t openError = 0;  // what the player's open reports: 0, or the error number
  StoryPathStatus openStatus = StoryPathStatus::Opened;  // and why
  PageFields fields;                              // fields 1 to 20, trailing-quote rule applied
  std::array<std::string, kTextLineCount> lines;  // fields 21 to 25, as read
  int64_t extraFields = 0;       // non-blank fields after field 25, which the player never reads
  std::string firstExtra;        // the first of them
  std::string bytes;             // the file as it is on disk
  std::vector<FieldSpan> spans;  // where each field the player reads lies, and the extra ones
  std::vector<FieldSpan> textSpans;  // every field of the file read as text, for its lines' layout
  bool exists() const { return openError == 0; }
  // Where field `field` (from 1) begins in the file.
  TextPosition positionOf(int64_t field) const { return fieldPosition(bytes, spans, field); }
};

class Story {
 public:
  explicit Story(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  // The folder the player's file layer resolves the story's paths in.
  StoryRoot folder() const { return StoryRoot{root_.string()}; }

  // The page file the player reads when it enters `page` (page 1000 reads
  // page 0's file, pages -1 to -900 those of 999 to 100, and so on).
  const PageFile& pageFile(int32_t page);

  // What the player's open of a path relative to the story folder gives,
  // through the player's own file layer: Opened, or why not. Remembered per
  // path.
  StoryPathStatus openStatus(const std::string& playerPath);
  // The same as the player's error number: 0 when it opens.
  int32_t openError(const std::string& playerPath);

  // The page file read so far whose display path is `file`, if any.
  const PageFile* loadedPageFile(const std::string& file) const;

  // Pages 0 to 999 whose own page file exists.
  const std::vector<int32_t>& numberedPages();
  // Pages 0 to 999 whose own page file is there in some form, but the player
  // refuses it (anything but missing).
  const std::vector<int32_t>& refusedPages();

 private:
  void listPages();

  std::filesystem::path root_;
  std::map<std::string, PageFile> pageFiles_;
  std::map<std::string, StoryPathStatus> openStatuses_;
  std::vector<int32_t> numberedPages_;
  std::vector<int32_t> refusedPages_;
  bool listed_ = false;
};

}  // namespace quillon::tool
