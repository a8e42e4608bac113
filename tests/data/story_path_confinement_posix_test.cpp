// Story paths reach only files inside the story folder: ".." that climbs
// above it and symbolic links that lead out of it give "file not found", like
// a missing file, and each refusal has its reason. Story folders come from
// strangers, and a picture name is a path the story chooses.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/host_file.h"
#include "data/record_reader.h"
#include "scratch_folder.h"
#include "support/child_process.h"
#include "support/unprivileged_user.h"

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
using testing::WorkingDirectory;
using Status = StoryPathStatus;

constexpr int32_t kNotFound = 2;
constexpr int32_t kSlot = 3;

// Opens `path` beneath `root` and gives the status, closing what opened.
Status statusOf(const StoryRoot& root, const std::string& path) {
  const StoryFileOpening opening = openStoryFile(root, path);
  closeHostFile(opening.file);
  return opening.status;
}

// scratch/story is the story folder; scratch/outside.txt and scratch/secret/
// lie beside it. The scratch folder is root's alone (mkdtemp), so to another
// user it is a parent folder that may not be searched.
class StoryPathConfinementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.write("outside.txt", "outside");
    scratch_.write("secret/key.txt", "secret");
    scratch_.write("story/pages/L000_000.mem", "page");
    scratch_.write("story/sprites/tree.pic", "tree");
    link("../../outside.txt", "sprites/up.pic");
    link((scratch_.path() / "outside.txt").string(), "sprites/absolute.pic");
    link("../../secret", "sprites/secret");
    link("../pages/L000_000.mem", "sprites/page.pic");
    link("..", "sprites/root");
    link("tree.pic", "sprites/alias.pic");
    link("loop.pic", "sprites/loop.pic");
    link("/dev/zero", "sprites/zero.pic");
    link("../../story/sprites/tree.pic", "sprites/back.pic");
    link((story() / "sprites" / "tree.pic").string(), "sprites/inside.pic");
    link("ring2.pic", "sprites/ring1.pic");
    link("ring1.pic", "sprites/ring2.pic");
    link("../pages", "sprites/pages");
    scratch_.makeFifo("story/sprites/pipe.pic");
  }
  void TearDown() override { closeAllSlots(); }

  // A symbolic link at `at` (below the story folder) pointing to `target`.
  void link(const std::string& target, const std::string& at) {
    std::filesystem::create_symlink(target, story() / at);
  }
  std::filesystem::path story() const { return scratch_.path() / "story"; }

  ScratchFolder scratch_;
};

TEST_F(StoryPathConfinementTest, PathsResolveInsideTheStoryFolderOnly) {
  const std::string outside = (scratch_.path() / "outside.txt").string();
  struct Case {
    const char* what;
    std::string path;
    Status expected;
    const char* firstField;
  };
  const std::vector<Case> cases = {
      {"a plain picture", "sprites\\tree.pic", Status::Opened, "tree"},
      {"a '..' that stays inside", "sprites\\..\\pages\\L000_000.mem", Status::Opened, "page"},
      {"'.' components", ".\\sprites\\.\\tree.pic", Status::Opened, "tree"},
      {"a '..' that leaves the folder", "sprites\\..\\..\\outside.txt", Status::ClimbsAboveFolder,
       ""},
      {"a '..' at the start", "..\\outside.txt", Status::ClimbsAboveFolder, ""},
      // Judged on the text: the path climbs above the folder even though it
      // comes back into it, so whether it opens cannot depend on the folder's name.
      {"a '..' that climbs out and back", "..\\story\\sprites\\tree.pic", Status::ClimbsAboveFolder,
       ""},
      {"many '..'", "sprites\\..\\..\\..\\..\\..\\..\\..\\..\\etc\\passwd",
       Status::ClimbsAboveFolder, ""},
      // Through a link to the folder itself, ".." of the path's own text
      // climbs above the folder although the text alone does not.
      {"a '..' after a link to the folder", "sprites\\root\\..\\outside.txt",
       Status::ClimbsAboveFolder, ""},
      // The player puts "sprites\" before a picture name, so an absolute
      // name becomes a path below sprites/.
      {"an absolute picture name", "sprites\\" + outside, Status::NotFound, ""},
      {"a link to a file outside", "sprites\\up.pic", Status::LinkLeadsOutside, ""},
      {"an absolute link to a file outside", "sprites\\absolute.pic", Status::LinkLeadsOutside, ""},
      {"a link to a folder outside", "sprites\\secret\\key.txt", Status::LinkLeadsOutside, ""},
      {"a link found ignoring case", "SPRITES\\UP.PIC", Status::LinkLeadsOutside, ""},
      {"a link to a device", "sprites\\zero.pic", Status::LinkLeadsOutside, ""},
      // A link is judged on its own target: leaving the folder is leaving
      // it, even on the way back in, and an absolute target cannot be judged
      // without the folder's place on the host.
      {"a link that climbs out and back", "sprites\\back.pic", Status::LinkLeadsOutside, ""},
      {"an absolute link to a file inside", "sprites\\inside.pic", Status::LinkLeadsOutside, ""},
      {"a link that points to itself", "sprites\\loop.pic", Status::LinkLoop, ""},
      {"two links that point to each other", "sprites\\ring1.pic", Status::LinkLoop, ""},
      {"a link to a file inside", "sprites\\page.pic", Status::Opened, "page"},
      {"a link to a folder inside", "sprites\\pages\\L000_000.mem", Status::Opened, "page"},
      {"a link to the folder itself", "sprites\\root\\sprites\\tree.pic", Status::Opened, "tree"},
      {"a link beside its target", "sprites\\alias.pic", Status::Opened, "tree"},
      {"a missing file", "sprites\\none.pic", Status::NotFound, ""},
      {"a missing folder", "nowhere\\tree.pic", Status::NotFound, ""},
      {"a file used as a folder", "sprites\\tree.pic\\x", Status::NotFound, ""},
      {"a folder", "sprites", Status::NotRegularFile, ""},
      {"the story folder", ".", Status::NotRegularFile, ""},
      {"a FIFO", "sprites\\pipe.pic", Status::NotRegularFile, ""},
      // Tools and tests name files by absolute paths; the player never does.
      {"an absolute path", outside, Status::Opened, "outside"},
  };
  // The story folder as the working directory, as the player has it, and as
  // an explicit root while the working directory is another folder.
  struct Root {
    const char* what;
    std::filesystem::path workingDirectory;
    StoryRoot root;
  };
  const std::vector<Root> roots = {
      {"the working directory", story(), StoryRoot{}},
      {"a root given by its path", scratch_.path() / "secret", StoryRoot{story().string()}},
  };
  for (const Root& r : roots) {
    SCOPED_TRACE(r.what);
    const WorkingDirectory inFolder(r.workingDirectory);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(statusOf(r.root, c.path), c.expected) << c.path;
    }
  }
  // The record reader opens the same files beneath the story folder it is
  // given, refusals as "file not found".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(openForInput(StoryRoot{story().string()}, c.path, kSlot), errorNumberFor(c.expected))
        << c.path;
    EXPECT_EQ(readString(kSlot), c.firstField);
    EXPECT_EQ(closeSlot(kSlot), 0);
  }
}

// An ordinary user who may not search the story's parent folder opens what
// the file permissions inside the story folder allow, and nothing else. Run
// in a child that gives up root, to whom every file is readable.
TEST_F(StoryPathConfinementTest, AnOrdinaryUserOpensWhatThePermissionsAllow) {
  const std::optional<UnprivilegedUser> user = unprivilegedUser();
  if (!user) GTEST_SKIP() << "needs root and the user nobody, to open files as an ordinary user";
  constexpr int kStillPrivileged = 77;
  scratch_.write("story/sprites/private.pic", "private");
  std::filesystem::permissions(story() / "sprites" / "private.pic",
                               std::filesystem::perms::owner_read);
  scratch_.write("story/closed/inside.pic", "inside");
  std::filesystem::permissions(story() / "closed", std::filesystem::perms::owner_all);
  // Searchable but not listable: exact names open, other letter cases cannot be found.
  scratch_.write("story/unlisted/tree.pic", "tree");
  std::filesystem::permissions(story() / "unlisted", std::filesystem::perms::owner_all |
                                                         std::filesystem::perms::group_exec |
                                                         std::filesystem::perms::others_exec);
  struct Case {
    const char* path;
    Status expected;
  };
  const std::vector<Case> cases = {
      {"sprites\\tree.pic", Status::Opened},       {"SPRITES\\TREE.PIC", Status::Opened},
      {"sprites\\alias.pic", Status::Opened},      {"sprites\\private.pic", Status::NotReadable},
      {"closed\\inside.pic", Status::NotReadable}, {"unlisted\\tree.pic", Status::Opened},
      {"unlisted\\TREE.PIC", Status::NotFound},
  };
  const std::filesystem::path folder = story();
  const std::filesystem::path parent = scratch_.path();
  const ChildResult result = runInChild([&] {
    std::filesystem::current_path(folder);
    if (!becomeUser(*user) || maySearch(parent)) std::_Exit(kStillPrivileged);
    for (const Case& c : cases) {
      std::printf("%d\n", static_cast<int>(statusOf(StoryRoot{}, c.path)));
    }
  });
  if (result.exited && result.exitStatus == kStillPrivileged) {
    GTEST_SKIP() << "the child could not become an ordinary user";
  }
  ASSERT_TRUE(result.exited) << ::testing::PrintToString(result);
  ASSERT_EQ(result.exitStatus, 0) << ::testing::PrintToString(result);
  std::string expected;
  for (const Case& c : cases) expected += std::to_string(static_cast<int>(c.expected)) + "\n";
  EXPECT_EQ(result.stdoutBytes, expected);
}

// /dev/zero never ends: were it read, the child would run until killed.
TEST_F(StoryPathConfinementTest, ALinkToAnEndlessDeviceIsRefusedAtOnce) {
  const std::filesystem::path folder = story();
  const ChildResult result = runInChild(
      [&] { std::_Exit(openForInput(StoryRoot{folder.string()}, "sprites\\zero.pic", kSlot)); },
      std::chrono::milliseconds(10000));
  EXPECT_FALSE(result.timedOut) << ::testing::PrintToString(result);
  EXPECT_TRUE(result.exited) << ::testing::PrintToString(result);
  EXPECT_EQ(result.exitStatus, kNotFound);
}

}  // namespace
}  // namespace quillon
