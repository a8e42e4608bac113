// quillon-tool preview is the author's edit loop: the real window on a page
// of their choosing, which shows a saved change of its page file or picture
// at once. Each screen the window must show is the headless player's screen
// of a story whose start page holds what the previewed page holds then (the
// story screen of a page does not depend on where the story started).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/story_fixture.h"
#include "window/xvfb_session.h"

namespace quillon {
namespace {

using namespace window_test;
using namespace std::chrono_literals;
using story_test::PageText;
using story_test::StoryFolder;

constexpr int32_t kPreviewedPage = 3;

PageText pageTitled(const std::string& title) {
  PageText page;
  page.title = title;
  page.width = 3;
  page.height = 2;
  page.picture = "good0302.VIS";
  page.choices[0] = {"n", 0, 0, "Start"};
  page.lines[0] = "A line of text";
  return page;
}

class QuillonToolPreviewUnderXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xvfbToolsAvailable()) {
      GTEST_SKIP() << "Xvfb, xdotool, xwininfo or ImageMagick's import is not installed";
    }
    ASSERT_TRUE(std::filesystem::exists(quillonToolExecutable()))
        << "build the quillon-tool target first: " << quillonToolExecutable();
    server_ = std::make_unique<XvfbServer>();
    ASSERT_TRUE(server_->running()) << "Xvfb did not start";
  }

  // The headless player's screen of a story whose page 0 is `page` drawn
  // with `picture`.
  RgbImage expectedScreen(const PageText& page, const std::vector<int32_t>& picture) {
    StoryFolder expected;
    expected.writePicture("good0302.VIS", picture, 3);
    expected.writePage(0, page);
    const std::filesystem::path shot = expected.root() / "screen.png";
    const CommandResult played = runOnDisplay(
        server_->display(), {quillonToolExecutable().string(), "play", expected.root().string(),
                             "--keys", "", "--screenshot", shot.string()});
    EXPECT_EQ(played.exitStatus, 100) << played.output;
    RgbImage image;
    EXPECT_TRUE(readPng(shot.string(), image)) << shot;
    return image;
  }

  std::unique_ptr<XvfbServer> server_;
};

TEST_F(QuillonToolPreviewUnderXvfb, ShowsTheStartPageAndEverySavedChangeOfItsFiles) {
  const std::vector<int32_t> firstPicture = story_test::kSmallPicture;
  const std::vector<int32_t> secondPicture = {15, 15, 15, 1, 1, 1};
  StoryFolder story;
  story.writePicture("good0302.VIS", firstPicture, 3);
  story.writePage(0, pageTitled("The start"));
  story.writePage(kPreviewedPage, pageTitled("Before"));

  const RgbImage before = expectedScreen(pageTitled("Before"), firstPicture);
  const RgbImage after = expectedScreen(pageTitled("After"), firstPicture);
  const RgbImage repainted = expectedScreen(pageTitled("After"), secondPicture);
  ASSERT_NE(before.rgb, after.rgb);
  ASSERT_NE(after.rgb, repainted.rgb);

  ChildProgram preview(
      quillonToolExecutable(), story.root(), server_->display(), {}, ErrorStream::File,
      {"preview", story.root().string(), "--page", std::to_string(kPreviewedPage)});
  const std::string window = waitForWindowOf(server_->display(), preview.pid());
  ASSERT_FALSE(window.empty()) << preview.standardError();
  RgbImage shown;
  ASSERT_TRUE(waitForScreen(server_->display(), window, before, shown))
      << "page 3 at the start: " << describeDifference(shown, before);

  story.writePage(kPreviewedPage, pageTitled("After"));
  ASSERT_TRUE(waitForScreen(server_->display(), window, after, shown))
      << "after the page file was saved: " << describeDifference(shown, after);

  story.writePicture("good0302.VIS", secondPicture, 3);
  ASSERT_TRUE(waitForScreen(server_->display(), window, repainted, shown))
      << "after the picture was saved: " << describeDifference(shown, repainted);

  // Keys work as in the player: Escape ends it.
  ASSERT_TRUE(pressKeys(server_->display(), window, {"Escape"}));
  int exitStatus = -1;
  ASSERT_TRUE(preview.waitForExit(10s, exitStatus)) << preview.standardError();
  EXPECT_EQ(exitStatus, 0) << preview.standardError();
}

// A file saved half-way (here: a picture not there yet) would end the
// player; the preview tells the player's message and starts again at that
// page once the next change comes.
TEST_F(QuillonToolPreviewUnderXvfb, StartsAgainAtThePageAfterARuntimeErrorOnceAFileChanges) {
  StoryFolder story;
  story.writePage(kPreviewedPage, pageTitled("Before"));
  ChildProgram preview(
      quillonToolExecutable(), story.root(), server_->display(), {}, ErrorStream::File,
      {"preview", story.root().string(), "--page", std::to_string(kPreviewedPage)});
  ASSERT_TRUE(waitUntil([&] {
    return preview.standardError().find("waiting for a change to start again at page 3") !=
           std::string::npos;
  })) << preview.standardError();
  EXPECT_NE(preview.standardError().find("runtime error 2 (file not found) at line 94"),
            std::string::npos)
      << preview.standardError();

  story.writePicture("good0302.VIS", story_test::kSmallPicture, 3);
  const RgbImage expected = expectedScreen(pageTitled("Before"), story_test::kSmallPicture);
  const std::string window = waitForWindowOf(server_->display(), preview.pid());
  ASSERT_FALSE(window.empty()) << preview.standardError();
  RgbImage shown;
  ASSERT_TRUE(waitForScreen(server_->display(), window, expected, shown))
      << describeDifference(shown, expected);
  ASSERT_TRUE(pressKeys(server_->display(), window, {"Escape"}));
  int exitStatus = -1;
  ASSERT_TRUE(preview.waitForExit(10s, exitStatus)) << preview.standardError();
  EXPECT_EQ(exitStatus, 0);
}

}  // namespace
}  // namespace quillon
