// convert-utf8: page files saved by a UTF-8 editor become the code page 437
// bytes the player shows; the originals stay unless asked otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/story_fixture.h"
#include "tool_runner.h"

namespace quillon::tool_test {
namespace {

using story_test::StoryFolder;

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A byte-order mark, an e acute (code page 437 byte 130), a box-drawing
// corner (218), and typographic quotes, which code page 437 lacks.
const std::string kUtf8Page =
    "\xEF\xBB\xBF"
    "Caf\xC3\xA9,3,2,good0302.VIS\n,0,0,\n,0,0,\n,0,0,\n,0,0,\n"
    "\xE2\x94\x8C-- sign\n\xE2\x80\x9CHi\xE2\x80\x9D\n";
const std::string kCp437Page =
    "Caf\x82,3,2,good0302.VIS\n,0,0,\n,0,0,\n,0,0,\n,0,0,\n\xDA-- sign\n?Hi?\n";
// Already code page 437: the e acute is byte 130, no UTF-8 sequence.
const std::string kOldPage = "Caf\x82,3,2,good0302.VIS\n";

TEST(ConvertUtf8, WritesConvertedCopiesAndReportsCharactersWithoutAGlyph) {
  StoryFolder folder;
  folder.writeFile("pages/L000_000.mem", kUtf8Page);
  folder.writeFile("pages/L001_000.mem", kOldPage);
  const ChildResult run = runTool({"convert-utf8", folder.root().string()});
  EXPECT_EQ(run.exitStatus, tool::kExitFindings);
  EXPECT_EQ(run.stderrBytes,
            "pages/L000_000.mem:7:1: warning: \"\xE2\x80\x9C\" (U+201C) has no code page 437 "
            "glyph; written as \"?\": choose another character\n"
            "pages/L000_000.mem:7:6: warning: \"\xE2\x80\x9D\" (U+201D) has no code page 437 "
            "glyph; written as \"?\": choose another character\n");
  const std::filesystem::path copies = folder.root() / "pages-cp437";
  EXPECT_EQ(readFile(copies / "L000_000.mem"), kCp437Page);
  EXPECT_FALSE(std::filesystem::exists(copies / "L001_000.mem")) << "nothing to convert";
  EXPECT_EQ(readFile(folder.root() / "pages" / "L000_000.mem"), kUtf8Page) << "original kept";
  EXPECT_NE(run.stdoutBytes.find("1 page file converted; the originals are unchanged"),
            std::string::npos)
      << run.stdoutBytes;
}

TEST(ConvertUtf8, OverwritesThePageFilesWhenAskedAndIsCleanAfterwards) {
  StoryFolder folder;
  folder.writeFile("pages/L000_000.mem",
                   "\xEF\xBB\xBF"
                   "Caf\xC3\xA9\n");
  const ChildResult run = runTool({"convert-utf8", folder.root().string(), "--overwrite"});
  EXPECT_EQ(run.exitStatus, tool::kExitOk) << run.stderrBytes;
  EXPECT_EQ(readFile(folder.root() / "pages" / "L000_000.mem"), "Caf\x82\n");
  EXPECT_FALSE(std::filesystem::exists(folder.root() / "pages-cp437"));
  // Converting again changes nothing: the bytes are code page 437 now.
  const ChildResult again = runTool({"convert-utf8", folder.root().string(), "--overwrite"});
  EXPECT_EQ(again.exitStatus, tool::kExitOk);
  EXPECT_EQ(readFile(folder.root() / "pages" / "L000_000.mem"), "Caf\x82\n");
}

TEST(ConvertUtf8, UsageErrorsExitTwo) {
  StoryFolder folder;
  EXPECT_EQ(runTool({"convert-utf8", (folder.root() / "nowhere").string()}).exitStatus,
            tool::kExitUsage);
  EXPECT_EQ(runTool({"convert-utf8", folder.root().string(), "--overwrite", "-o", "x"}).exitStatus,
            tool::kExitUsage);
}

}  // namespace
}  // namespace quillon::tool_test
