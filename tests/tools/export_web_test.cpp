// export-web: the page's folder, its title from page 0 and the packed files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/story_pack.h"
#include "quillon_tool/commands.h"
#include "support/story_fixture.h"

namespace quillon::tool {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class ExportWebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = story_test::makeTemporaryDirectory("quillon-export");
    // A stand-in for the player's browser build: export-web copies it as it is.
    writeFile(player() / "quillon.js", "js");
    writeFile(player() / "quillon.wasm", std::string("\0asm", 4));
    writeFile(player() / "quillon-page.js", "page");
    writeFile(player() / "index.html", "<title>@TITLE@</title>");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path player() const { return root_ / "player"; }
  fs::path story() const { return root_ / "story"; }
  fs::path site() const { return root_ / "site"; }

  void writePage0(const std::string& title) {
    writeFile(story() / "pages" / "L000_000.mem", title + ",1,1,a.VIS\r\n");
  }

  int exportWeb(std::string& errors, const fs::path& output, const std::string& playerFolder) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = runExportWeb({story().string(), output.string(), playerFolder}, out, err);
    errors = err.str();
    return status;
  }

  fs::path root_;
};

// The tab's title is page 0's as the player reads it (a trailing double quote
// dropped), converted from code page 437 and escaped; a story without one gets
// the player's name.
TEST_F(ExportWebTest, TitlesThePageWithThePageZeroTitleConvertedForTheTab) {
  struct Case {
    std::string title;
    std::string shown;
  };
  for (const Case& c :
       {Case{"The Keeper's Light", "The Keeper's Light"},
        Case{"Caf\x82 & <Tea> \"\x9c\" x", "Caf\xC3\xA9 &amp; &lt;Tea&gt; &quot;\xC2\xA3&quot; x"},
        Case{"Quoted\"", "Quoted"}, Case{"Bell\x07", "Bell"}, Case{"  ", "Quillon"}}) {
    writePage0(c.title);
    std::string errors;
    ASSERT_EQ(exportWeb(errors, site(), player().string()), kExitOk) << errors;
    EXPECT_EQ(readFile(site() / "index.html"), "<title>" + c.shown + "</title>") << c.title;
  }
}

// Every regular file of the story goes into the pack under its path; hidden
// files, an output folder inside the story and links that lead outside it
// stay out: nothing but the story is published.
TEST_F(ExportWebTest, PacksTheStorysFilesAndCopiesThePlayer) {
  writePage0("Title");
  writeFile(story() / "sprites" / "a.VIS", "1\r\n");
  writeFile(story() / ".git" / "config", "secret");
  writeFile(story() / ".notes", "secret");
  writeFile(root_ / "outside.txt", "secret");
  fs::create_symlink("a.VIS", story() / "sprites" / "b.VIS");
  fs::create_symlink(root_ / "outside.txt", story() / "sprites" / "c.VIS");
  const fs::path inside = story() / "site";
  std::string errors;
  ASSERT_EQ(exportWeb(errors, inside, player().string()), kExitOk) << errors;
  ASSERT_EQ(exportWeb(errors, inside, player().string()), kExitOk) << errors;  // again, over it
  const auto files = unpackStoryFiles(readFile(inside / "story.qspack"));
  ASSERT_TRUE(files.has_value());
  ASSERT_EQ(files->size(), 3u);
  EXPECT_EQ((*files)[0].path, "pages/L000_000.mem");
  EXPECT_EQ((*files)[0].content, "Title,1,1,a.VIS\r\n");
  EXPECT_EQ((*files)[1].path, "sprites/a.VIS");
  EXPECT_EQ((*files)[2].path, "sprites/b.VIS");  // a link that stays inside
  EXPECT_EQ((*files)[2].content, "1\r\n");
  EXPECT_EQ(readFile(inside / "quillon.wasm"), std::string("\0asm", 4));
  EXPECT_EQ(readFile(inside / "quillon.js"), "js");
  EXPECT_EQ(readFile(inside / "quillon-page.js"), "page");
}

TEST_F(ExportWebTest, SaysWhatIsMissing) {
  writePage0("Title");
  std::string errors;
  fs::remove(player() / "quillon.wasm");
  EXPECT_EQ(exportWeb(errors, site(), player().string()), kExitFindings);
  EXPECT_NE(errors.find("browser build"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(site() / "index.html"));
  fs::remove_all(story());
  EXPECT_EQ(exportWeb(errors, site(), player().string()), kExitUsage);
  EXPECT_NE(errors.find("is not a folder"), std::string::npos) << errors;
}

}  // namespace
}  // namespace quillon::tool
