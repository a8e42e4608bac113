// The quillon executable's command line: help, version and usage errors print
// (although the player sets its streams aside) and never play a story; a
// story folder on the command line is played from anywhere; --scale and the
// desktop's scale settings size the window, whose content is then the
// headless screen with every pixel repeated.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player/command_line.h"
#include "support/story_fixture.h"
#include "support/story_harness.h"
#include "window/xvfb_session.h"

namespace quillon {
namespace {

using namespace window_test;
using namespace story_test;
using namespace std::chrono_literals;

// Two pages, one key apart.
void writeTwoPageStory(StoryFolder& folder) {
  folder.writePicture("tiny0302.VIS", kSmallPicture, kSmallPictureWidth);
  PageText page;
  page.width = kSmallPictureWidth;
  page.height = 2;
  page.picture = "tiny0302.VIS";
  page.title = "Start";
  page.lines = {"Press n.", "", "", "", ""};
  page.choices[0] = {"n", 1, 0, "Next"};
  folder.writePage(0, page);
  page.title = "Next";
  page.lines = {"Every pixel twice as wide and high.", "", "", "", ""};
  page.choices[0] = {"s", 0, 0, "Start"};
  folder.writePage(1, page);
}

struct Ending {
  int exitStatus = -1;
  std::string output;
  std::string error;
};

// quillon with `arguments`, started in `folder` without any display server.
Ending runWithoutDisplay(const std::filesystem::path& folder,
                         const std::vector<std::string>& arguments) {
  ChildProgram quillon(quillonExecutable(), folder, "", {}, ErrorStream::File, arguments);
  Ending ending;
  EXPECT_TRUE(quillon.waitForExit(20s, ending.exitStatus));
  ending.output = quillon.standardOutput();
  ending.error = quillon.standardError();
  return ending;
}

// Started in a story folder without a display, a story run would end with
// error 1; these end before any story is played.
TEST(QuillonCommandLine, HelpVersionAndUsageErrorsPrintAndNeverPlayAStory) {
  StoryFolder folder;
  writeTwoPageStory(folder);
  struct Case {
    std::vector<std::string> arguments;
    int exitStatus;
    std::string output;
    std::string error;
  };
  const Case cases[] = {
      {{"--help"}, 0, helpText(), ""},
      {{"--version"}, 0, "quillon " + std::string(quillonVersion()) + "\n", ""},
      {{"--fullscreen"}, kUsageStatus, "", usageErrorText("unknown option '--fullscreen'")},
      {{"--scale", "0", "."},
       kUsageStatus,
       "",
       usageErrorText("--scale takes a whole number from 1 to 16, not '0'")},
      {{".", "."}, kUsageStatus, "", usageErrorText("one story folder at most, not also '.'")},
      {{"no-such-story"}, kNoStoryFolderStatus, "", "quillon: no story folder 'no-such-story'\n"},
      {{"pages/L000_000.mem"},
       kNoStoryFolderStatus,
       "",
       "quillon: no story folder 'pages/L000_000.mem'\n"},
  };
  for (const Case& c : cases) {
    const Ending ending = runWithoutDisplay(folder.root(), c.arguments);
    EXPECT_EQ(ending.exitStatus, c.exitStatus) << c.arguments[0] << "\n" << ending.error;
    EXPECT_EQ(ending.output, c.output) << c.arguments[0];
    EXPECT_EQ(ending.error, c.error) << c.arguments[0];
  }
}

// Without arguments, and with a folder, the story is played: without a
// display it ends as a story run does, with error 1 at location 20.
TEST(QuillonCommandLine, WithoutArgumentsOrWithAFolderItPlaysTheStory) {
  StoryFolder folder;
  writeTwoPageStory(folder);
  StoryFolder elsewhere(false);
  const std::string noDisplay =
      "\nAborting due to runtime error 1 (illegal function call) at line 20 of Quillon::()\n\n";
  struct Case {
    const char* name;
    std::filesystem::path workingDirectory;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"no arguments, in the story folder", folder.root(), {}},
      {"the folder from elsewhere", elsewhere.root(), {folder.root().string()}},
      {"the folder after --", elsewhere.root(), {"--", folder.root().string()}},
  };
  for (const Case& c : cases) {
    const Ending ending = runWithoutDisplay(c.workingDirectory, c.arguments);
    EXPECT_EQ(ending.exitStatus, 1) << c.name;
    EXPECT_EQ(ending.output, "") << c.name;
    EXPECT_EQ(ending.error, noDisplay) << c.name;
  }
}

class QuillonScaleUnderXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xvfbToolsAvailable() || !programsAvailable({"xprop"})) {
      GTEST_SKIP() << "Xvfb, xdotool, xwininfo, xprop or ImageMagick's import is not installed";
    }
    ASSERT_TRUE(std::filesystem::exists(quillonExecutable()))
        << "build the quillon target first: " << quillonExecutable();
    server_ = std::make_unique<XvfbServer>();
    ASSERT_TRUE(server_->running()) << "Xvfb did not start";
    writeTwoPageStory(folder_);
  }

  const std::string& display() const { return server_->display(); }

  // The X resources a desktop sets on the root window; nothing removes them.
  bool setXResources(const std::optional<std::string>& resources) {
    const CommandResult result =
        resources ? runOnDisplay(display(), {"xprop", "-root", "-f", "RESOURCE_MANAGER", "8s",
                                             "-set", "RESOURCE_MANAGER", *resources})
                  : runOnDisplay(display(), {"xprop", "-root", "-remove", "RESOURCE_MANAGER"});
    return result.exitStatus == 0;
  }

  std::unique_ptr<XvfbServer> server_;
  StoryFolder folder_;
};

// The acceptance test of --scale: from another working directory, the named
// story plays in a 640 x 400 window showing the headless screens with every
// pixel doubled, also after a key and after full screen and back.
TEST_F(QuillonScaleUnderXvfb, ScaleTwoShowsTheHeadlessScreenWithEveryPixelDoubled) {
  const StoryRun reference = playStory(folder_, std::vector<int32_t>{'n', 27});
  ASSERT_EQ(reference.screens.size(), 2u) << ::testing::PrintToString(reference.ending);

  StoryFolder elsewhere(false);
  ChildProgram quillon(quillonExecutable(), elsewhere.root(), display(), {}, ErrorStream::File,
                       {"--scale", "2", folder_.root().string()});
  const std::string window = waitForWindowOf(display(), quillon.pid());
  ASSERT_FALSE(window.empty()) << quillon.standardError();
  const WindowInfo info = windowInfo(display(), window);
  EXPECT_EQ(info.width, 640);
  EXPECT_EQ(info.height, 400);

  RgbImage shown;
  const RgbImage start = replicated(reference.screens[0], 2);
  ASSERT_TRUE(waitForScreen(display(), window, start, shown))
      << "start page: " << describeDifference(shown, start);
  ASSERT_TRUE(pressKeys(display(), window, {"n"}));
  const RgbImage next = replicated(reference.screens[1], 2);
  ASSERT_TRUE(waitForScreen(display(), window, next, shown))
      << "after n: " << describeDifference(shown, next);

  // Without a window manager full screen is refused; either way the window
  // comes back at its scaled size with the whole picture.
  ASSERT_TRUE(pressKeys(display(), window, {"alt+Return", "alt+Return"}));
  EXPECT_TRUE(waitForScreen(display(), window, next, shown))
      << "after Alt+Enter twice: " << describeDifference(shown, next);
  const WindowInfo after = windowInfo(display(), window);
  EXPECT_EQ(after.width, 640);
  EXPECT_EQ(after.height, 400);

  EXPECT_TRUE(pressKeys(display(), window, {"Escape"}));
  int exitStatus = -1;
  ASSERT_TRUE(quillon.waitForExit(10s, exitStatus));
  EXPECT_EQ(exitStatus, 0);
  EXPECT_EQ(quillon.standardError(), "");
}

// Without --scale the window takes the desktop's scale; a desktop that says
// nothing keeps it exactly 320 x 200.
TEST_F(QuillonScaleUnderXvfb, DesktopScaleSettingsSizeTheWindowUnlessScaleIsGiven) {
  const StoryRun reference = playStory(folder_, std::vector<int32_t>{27});
  ASSERT_EQ(reference.screens.size(), 1u);
  struct Case {
    const char* name;
    std::optional<std::string> resources;
    EnvironmentChanges environment;
    std::vector<std::string> arguments;
    int32_t scale;
  };
  const Case cases[] = {
      {"nothing set", std::nullopt, {}, {}, 1},
      {"Xft.dpi 96", "Xft.dpi:\t96\n", {}, {}, 1},
      {"Xft.dpi 192 (200 %)", "Xft.antialias:\t1\nXft.dpi:\t192\n", {}, {}, 2},
      {"Xft.dpi 288 (300 %)", "Xft.dpi:\t288\n", {}, {}, 3},
      {"GDK_SCALE 2", std::nullopt, {{"GDK_SCALE", "2"}}, {}, 2},
      {"GDK_SCALE 1 before Xft.dpi 192", "Xft.dpi:\t192\n", {{"GDK_SCALE", "1"}}, {}, 1},
      {"--scale 1 before Xft.dpi 192", "Xft.dpi:\t192\n", {}, {"--scale", "1"}, 1},
      {"--scale 3 before GDK_SCALE 2", std::nullopt, {{"GDK_SCALE", "2"}}, {"--scale=3"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(setXResources(c.resources));
    ChildProgram quillon(quillonExecutable(), folder_.root(), display(), c.environment,
                         ErrorStream::File, c.arguments);
    const std::string window = waitForWindowOf(display(), quillon.pid());
    ASSERT_FALSE(window.empty()) << quillon.standardError();
    const WindowInfo info = windowInfo(display(), window);
    EXPECT_EQ(info.width, 320 * c.scale);
    EXPECT_EQ(info.height, 200 * c.scale);
    RgbImage shown;
    const RgbImage expected = replicated(reference.screens[0], c.scale);
    EXPECT_TRUE(waitForScreen(display(), window, expected, shown))
        << describeDifference(shown, expected);
    EXPECT_TRUE(pressKeys(display(), window, {"Escape"}));
    int exitStatus = -1;
    ASSERT_TRUE(quillon.waitForExit(10s, exitStatus));
    EXPECT_EQ(exitStatus, 0);
  }
}

}  // namespace
}  // namespace quillon
