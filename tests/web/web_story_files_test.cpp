// The browser's file layer: the story's packed files stand for its folder and
// resolve paths as the desktop's file layer does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/host_file.h"
#include "data/story_pack.h"

namespace quillon {
namespace {

// Reads until readHostFile returns 0, which it treats as the end. With this buffer, page zero
// takes three full reads and then a read of 0, and background ends with a one-byte read.
std::string readAll(HostFileHandle file) {
  std::string text;
  unsigned char buffer[3];  // small, so reads are cut across calls
  for (;;) {
    const std::size_t count = readHostFile(file, buffer, sizeof buffer);
    if (count == 0) return text;
    text.append(reinterpret_cast<const char*>(buffer), count);
  }
}

class PackedStoryTest : public ::testing::Test {
 protected:
  // servePackedStory installs the files that openStoryFile then looks up. Three names differ only
  // in letter case, so the order of lookup can be checked.
  void SetUp() override {
    servePackedStory({{"pages/L000_000.mem", "page zero"},
                      {"sprites/bkgd2424.VIS", "background"},
                      {"sprites/Boat.vis", "exact"},
                      {"sprites/BOAT.VIS", "upper"},
                      {"sprites/boat.VIS", "mixed"},
                      {"deep/a/b.txt", "deep"}});
  }
};

TEST_F(PackedStoryTest, OpensFilesByStoryPathsWithEitherSeparator) {
  // Backslashes, ./ segments, doubled separators and a .. that stays inside the folder all reach
  // the same file.
  for (const char* path : {"pages\\L000_000.mem", "pages/L000_000.mem", "./pages//L000_000.mem",
                           "deep/a/../../pages/L000_000.mem"}) {
    const StoryFileOpening opening = openStoryFile(StoryRoot{}, path);
    ASSERT_EQ(opening.status, StoryPathStatus::Opened) << path;
    EXPECT_EQ(readAll(opening.file), "page zero") << path;
    closeHostFile(opening.file);
  }
}

// An exact name wins; otherwise the first name in byte order that matches
// ignoring case, as on the desktop.
TEST_F(PackedStoryTest, FindsNamesIgnoringLetterCaseExactFirst) {
  struct Case {
    const char* path;
    const char* content;
  };
  // boat.VIS matches exactly, so it wins over the other two. SPRITES\bOaT.vIs matches none
  // exactly, and BOAT.VIS comes first in byte order because upper-case letters sort before
  // lower-case ones. Directory names also match ignoring case.
  for (const Case& c : {Case{"sprites\\Boat.vis", "exact"}, Case{"sprites\\boat.VIS", "mixed"},
                        Case{"SPRITES\\bOaT.vIs", "upper"}, Case{"Deep/A/B.TXT", "deep"}}) {
    const StoryFileOpening opening = openStoryFile(StoryRoot{}, c.path);
    ASSERT_EQ(opening.status, StoryPathStatus::Opened) << c.path;
    EXPECT_EQ(readAll(opening.file), c.content) << c.path;
    closeHostFile(opening.file);
  }
}

TEST_F(PackedStoryTest, RefusesWhatTheDesktopRefuses) {
  struct Case {
    const char* path;
    StoryPathStatus status;
  };
  // A climb above the folder is reported as such even when the named file exists. An absolute path
  // is simply not found. A directory, with or without a trailing separator, is not a regular file.
  // A file used as a directory is not found.
  for (const Case& c : {Case{"", StoryPathStatus::NotFound},
                        Case{"sprites\\missing.VIS", StoryPathStatus::NotFound},
                        Case{"..\\pages\\L000_000.mem", StoryPathStatus::ClimbsAboveFolder},
                        Case{"nowhere/../../x", StoryPathStatus::ClimbsAboveFolder},
                        Case{"/etc/passwd", StoryPathStatus::NotFound},
                        Case{"sprites", StoryPathStatus::NotRegularFile},
                        Case{"sprites/", StoryPathStatus::NotRegularFile},
                        Case{".", StoryPathStatus::NotRegularFile},
                        Case{"pages/L000_000.mem/x", StoryPathStatus::NotFound},
                        Case{"pages/L000_000.mem/", StoryPathStatus::NotFound}}) {
    const StoryFileOpening opening = openStoryFile(StoryRoot{}, c.path);
    EXPECT_EQ(opening.status, c.status) << c.path;
    // A refused open returns kNoHostFile, so the caller has nothing to close.
    EXPECT_EQ(opening.file, kNoHostFile) << c.path;
  }
  // The length 20 keeps the NUL and the trailing x in the string. The name must not be cut at the
  // NUL and opened as pages/L000_000.mem.
  const std::string withNul("pages/L000_000.mem\0x", 20);
  EXPECT_EQ(openStoryFile(StoryRoot{}, withNul).status, StoryPathStatus::NotFound);
}

// Each open reads from the start, and a closed handle reads nothing.
TEST_F(PackedStoryTest, OpenFilesReadIndependently) {
  const StoryFileOpening first = openStoryFile(StoryRoot{}, "sprites/bkgd2424.VIS");
  const StoryFileOpening second = openStoryFile(StoryRoot{}, "sprites/bkgd2424.VIS");
  unsigned char byte = 0;
  // Each handle keeps its own position. After one byte has been read from first, second still
  // reads from the start, and closing second leaves first at its second byte.
  ASSERT_EQ(readHostFile(first.file, &byte, 1), 1u);
  EXPECT_EQ(byte, 'b');
  EXPECT_EQ(readAll(second.file), "background");
  closeHostFile(second.file);
  EXPECT_EQ(readAll(first.file), "ackground");
  closeHostFile(first.file);
  // Once closed, the handle reads 0 bytes.
  EXPECT_EQ(readHostFile(first.file, &byte, 1), 0u);
  closeHostFile(first.file);  // twice is harmless
}

TEST(StoryPack, GivesBackTheFilesItPacked) {
  const std::vector<PackedFile> files = {{"pages/L000_000.mem", "title,1,1,x\r\n"},
                                         {"empty", ""},
                                         {"bytes", std::string("\0\xff", 2)}};
  // The round trip keeps the order of the files, an empty file, and content holding a NUL and
  // 0xff.
  const auto unpacked = unpackStoryFiles(packStoryFiles(files));
  ASSERT_TRUE(unpacked.has_value());
  ASSERT_EQ(unpacked->size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ((*unpacked)[i].path, files[i].path);
    EXPECT_EQ((*unpacked)[i].content, files[i].content);
  }
  // An empty list packs to a block that unpacks to no files, not to a failure.
  EXPECT_TRUE(unpackStoryFiles(packStoryFiles({})).value().empty());
}

// A download cut short or a wrong file must not become a story with files
// missing or garbled.
TEST(StoryPack, RefusesABlockThatIsNotWhole) {
  const std::string block = packStoryFiles({{"pages/L000_000.mem", "page zero"}});
  // Every length from 0 up to one byte short of the whole block must fail to unpack.
  for (std::size_t length = 0; length < block.size(); ++length) {
    if (length == 8) continue;  // the header alone is a story without files
    EXPECT_FALSE(unpackStoryFiles(block.substr(0, length)).has_value()) << length;
  }
  // Text served in place of the pack, such as an HTML page, is refused.
  EXPECT_FALSE(unpackStoryFiles("<!DOCTYPE html>").has_value());
  // A file with an empty path can be packed, but the block is refused when unpacked.
  EXPECT_FALSE(unpackStoryFiles(packStoryFiles({{"", "no name"}})).has_value());
}

}  // namespace
}  // namespace quillon
