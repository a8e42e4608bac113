// What a user may open in a story folder, the player opens, and nothing more:
// a story whose parent folder the user may not search still plays when its
// own files are readable. The player runs as an ordinary user in a child
// process (the tests run as root, who may search and read everything).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "player/scripted_session.h"
#include "player/story_builders.h"
#include "support/story_harness.h"
#include "support/unprivileged_user.h"

namespace quillon::story_test {
namespace {

namespace fs = std::filesystem;

// The child's status when it could not become an ordinary user.
constexpr int kStillPrivileged = 77;

// A folder that only its owner, root, may search: "chmod o-x" on a story's
// parent.
class LockedFolder {
 public:
  LockedFolder() : path_(makeTemporaryDirectory("quillon-locked")) {
    fs::permissions(path_, fs::perms::owner_all);
  }
  ~LockedFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  LockedFolder(const LockedFolder&) = delete;
  LockedFolder& operator=(const LockedFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Every folder below `root` and `root` itself searchable and readable by
// everyone, every file readable.
void openToEveryone(const fs::path& root) {
  constexpr fs::perms kFolder = fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec;
  constexpr fs::perms kFile = fs::perms::owner_read | fs::perms::owner_write |
                              fs::perms::group_read | fs::perms::others_read;
  fs::permissions(root, kFolder);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    fs::permissions(entry.path(), entry.is_directory() ? kFolder : kFile);
  }
}

std::string abortMessage(int number, const char* text, int line) {
  return "\nAborting due to runtime error " + std::to_string(number) + " (" + text + ") at line " +
         std::to_string(line) + " of Quillon::()\n\n";
}

TEST(StoryFolderAccess, AStoryBelowAFolderTheUserMayNotSearchPlaysAsItsFilesAllow) {
  const std::optional<UnprivilegedUser> user = unprivilegedUser();
  if (!user) GTEST_SKIP() << "needs root and the user nobody, to play as an ordinary user";

  struct Case {
    const char* what;
    std::vector<std::string> unreadable;  // files only root may read
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      // Every file of the story is readable: it plays as it does for root.
      {"every file readable", {}, kScriptExhaustedStatus, ""},
      // What the user may not read, the player does not read either.
      {"the page's picture unreadable",
       {"sprites/fram1006.VIS"},
       2,
       abortMessage(2, "file not found", 94)},
      {"the background unreadable",
       {"sprites/bkgd2424.VIS"},
       2,
       abortMessage(2, "file not found", 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LockedFolder locked;
    StoryFolder folder(true, locked.path());
    addFramePicture(folder);
    folder.writePage(0, framedPage("Start"));
    openToEveryone(folder.root());
    for (const std::string& file : c.unreadable) {
      fs::permissions(folder.root() / file, fs::perms::owner_read | fs::perms::owner_write);
    }
    const StoryRun asRoot = playStory(folder, "");
    ASSERT_EQ(asRoot.ending.exitStatus, kScriptExhaustedStatus) << ::testing::PrintToString(asRoot);

    StoryOptions asUser;
    asUser.beforePlaying = [&] {
      // Should the parent still be searchable, the case would prove nothing.
      if (!becomeUser(*user) || maySearch(locked.path())) {
        std::_Exit(kStillPrivileged);
      }
    };
    const StoryRun run = playStory(folder, "", asUser);
    if (run.ending.exited && run.ending.exitStatus == kStillPrivileged) {
      GTEST_SKIP() << "the child could not become an ordinary user";
    }
    ASSERT_TRUE(run.ending.exited) << ::testing::PrintToString(run);
    EXPECT_EQ(run.ending.exitStatus, c.status);
    EXPECT_EQ(run.ending.stderrBytes, c.message);
    if (c.status == kScriptExhaustedStatus) {
      ASSERT_EQ(run.screens.size(), 1u);
      EXPECT_TRUE(sameImage(run.screens[0], asRoot.screens[0]));
    }
  }
}

}  // namespace
}  // namespace quillon::story_test
