// Story paths on Windows reach only regular files inside the story folder:
// ".." that climbs above it, device names that every folder holds (CON,
// NUL, COM1 ...) and device paths give "file not found", and a device never
// makes the reader wait. Story folders come from strangers, and a picture
// name is a path the story chooses.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "data/host_file.h"
#include "data/record_reader.h"
#include "scratch_folder.h"
#include "support/child_process.h"
#include "support/test_host.h"

namespace quillon {

// Names in assertion messages.
void PrintTo(StoryPathStatus status, std::ostream* out) {
  constexpr const char* kNames[] = {"Opened",           "NotFound",  "ClimbsAboveFolder",
                                    "LinkLeadsOutside", "LinkLoop",  "NotRegularFile",
                                    "NotReadable",      "CannotSeek"};
  *out << kNames[static_cast<std::size_t>(status)];
}

namespace {

using testing::ScratchFolder;
using Status = StoryPathStatus;

constexpr int32_t kNotFound = 2;
constexpr int32_t kSlot = 3;

Status statusOf(const StoryRoot& root, const std::string& path) {
  const StoryFileOpening opening = openStoryFile(root, path);
  closeHostFile(opening.file);
  return opening.status;
}

// scratch/story is the story folder; scratch/outside.txt lies beside it.
class StoryPathConfinementWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.write("outside.txt", "outside");
    scratch_.write("story/pages/L000_000.mem", "page");
    scratch_.write("story/sprites/tree.pic", "tree");
  }
  void TearDown() override { closeAllSlots(); }
  std::filesystem::path story() const { return scratch_.path() / "story"; }
  StoryRoot root() const { return StoryRoot{story().string()}; }

  ScratchFolder scratch_;
};

TEST_F(StoryPathConfinementWin32Test, PathsResolveInsideTheStoryFolderOnly) {
  const std::string outside = (scratch_.path() / "outside.txt").string();
  struct Case {
    const char* what;
    std::string path;
    Status expected;
    const char* firstField;
  };
  const std::vector<Case> cases = {
      {"a plain picture", "sprites\\tree.pic", Status::Opened, "tree"},
      {"the other separator", "sprites/tree.pic", Status::Opened, "tree"},
      {"another letter case", "SPRITES\\Tree.PIC", Status::Opened, "tree"},
      {"a '..' that stays inside", "sprites\\..\\pages\\L000_000.mem", Status::Opened, "page"},
      {"'.' components", ".\\sprites\\.\\tree.pic", Status::Opened, "tree"},
      {"a '..' that leaves the folder", "sprites\\..\\..\\outside.txt", Status::ClimbsAboveFolder,
       ""},
      {"a '..' that climbs out and back", "..\\story\\sprites\\tree.pic", Status::ClimbsAboveFolder,
       ""},
      // The player puts "sprites\" before a picture name, so an absolute
      // name becomes a path below sprites\ that names nothing.
      {"an absolute picture name", "sprites\\" + outside, Status::NotFound, ""},
      {"an alternate data stream", "sprites\\tree.pic:hidden", Status::NotFound, ""},
      {"a missing file", "sprites\\none.pic", Status::NotFound, ""},
      {"a file used as a folder", "sprites\\tree.pic\\x", Status::NotFound, ""},
      {"a folder", "sprites", Status::NotRegularFile, ""},
      {"the story folder", ".", Status::NotRegularFile, ""},
      {"a trailing separator", "sprites\\tree.pic\\", Status::NotRegularFile, ""},
      // Tools and tests name files by absolute paths; the player never does.
      {"an absolute path", outside, Status::Opened, "outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(statusOf(root(), c.path), c.expected) << c.path;
    EXPECT_EQ(openForInput(root(), c.path, kSlot), errorNumberFor(c.expected)) << c.path;
    EXPECT_EQ(readString(kSlot), c.firstField);
    EXPECT_EQ(closeSlot(kSlot), 0);
  }
}

// Every folder of Windows answers to the device names, with any extension;
// opening one would read the console, the null device or a serial port.
TEST_F(StoryPathConfinementWin32Test, DeviceNamesAndPathsAreNoStoryFiles) {
  const std::vector<std::string> devices = {
      "CON",           "sprites\\con",  "sprites\\NUL",       "sprites\\nul.pic",
      "sprites\\AUX",  "sprites\\PRN",  "sprites\\COM1",      "sprites\\com9.vis",
      "sprites\\LPT1", "pages\\CONIN$", "pages\\CONOUT$",     "sprites\\NUL .pic",
      "\\\\.\\NUL",    "//./CON",       "\\\\?\\C:\\windows", "\\\\.\\pipe\\quillon"};
  for (const std::string& path : devices) {
    SCOPED_TRACE(path);
    EXPECT_EQ(statusOf(root(), path), Status::NotRegularFile);
  }
  // Names that merely begin like a device are ordinary names.
  scratch_.write("story/sprites/console.pic", "console");
  scratch_.write("story/sprites/com10.pic", "com10");
  EXPECT_EQ(statusOf(root(), "sprites\\console.pic"), Status::Opened);
  EXPECT_EQ(statusOf(root(), "sprites\\com10.pic"), Status::Opened);
}

// The console would wait for a line the user never types: were it read, the
// child would run until killed.
TEST_F(StoryPathConfinementWin32Test, TheConsoleIsRefusedAtOnce) {
  const std::filesystem::path folder = story();
  const ChildResult result = runInChild(
      [&] { std::_Exit(openForInput(StoryRoot{folder.string()}, "sprites\\CON", kSlot)); },
      std::chrono::milliseconds(10000));
  EXPECT_FALSE(result.timedOut) << ::testing::PrintToString(result);
  EXPECT_EQ(result.exitStatus, kNotFound) << ::testing::PrintToString(result);
}

// Symbolic links (where this Windows lets the user make them) are followed
// while they stay inside the story folder.
TEST_F(StoryPathConfinementWin32Test, LinksLeadingOutOfTheFolderAreRefused) {
  if (!makeSymbolicLink("tree.pic", story() / "sprites" / "alias.pic") ||
      !makeSymbolicLink("..\\..\\outside.txt", story() / "sprites" / "up.pic")) {
    GTEST_SKIP() << "this Windows does not let the user make symbolic links";
  }
  EXPECT_EQ(statusOf(root(), "sprites\\alias.pic"), Status::Opened);
  EXPECT_EQ(statusOf(root(), "sprites\\up.pic"), Status::LinkLeadsOutside);
}

}  // namespace
}  // namespace quillon
