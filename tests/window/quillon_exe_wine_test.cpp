// The Windows quillon.exe under Wine on a private Xvfb, driven by real X key
// events (Wine turns them into WM_KEYDOWN with set 1 scan codes and WM_CHAR):
// after every key the window's client area must show exactly the screen the
// headless player shows for the same key codes. Runs when QUILLON_WINDOWS_EXE
// names a cross-built quillon.exe (scripts/test-windows.sh sets it, with a
// Wine folder of its own in WINEPREFIX); skips otherwise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "display/key_queue.h"
#include "support/story_fixture.h"
#include "support/story_harness.h"
#include "window/xvfb_session.h"

namespace quillon {
namespace {

using namespace window_test;
using namespace story_test;
using namespace std::chrono_literals;

constexpr int32_t kWrongPage = 9;
// Wine starts its own services on the first run in a folder.
constexpr auto kWineStartLimit = 60s;

PageText keyedPage(const std::string& title, const std::vector<ChoiceText>& choices) {
  PageText page;
  page.title = title;
  page.width = kSmallPictureWidth;
  page.height = 2;
  page.picture = "tiny0302.VIS";
  for (std::size_t i = 0; i < choices.size(); ++i) page.choices[i] = choices[i];
  page.lines = {"Each page is reached by one key.", "", "", "", ""};
  return page;
}

// Page n + 1 is reached from page n by the n-th key of the walk below; a key
// that gives anything else matches nothing (the screen stays) or leads to
// the wrong page.
void writeKeyStory(StoryFolder& folder) {
  folder.writePicture("tiny0302.VIS", kSmallPicture, kSmallPictureWidth);
  folder.writePage(0, keyedPage("Press A", {{"a", 1, 0, "A"}}));
  folder.writePage(1, keyedPage("Press Up", {{"\xFF\x48", 2, 0, "Up"}}));
  folder.writePage(2, keyedPage("Press Escape", {{"\x1b", 3, 0, "Esc"}}));
  folder.writePage(3, keyedPage("Press Ctrl+C", {{"\x03", 4, 0, "^C"}}));
  folder.writePage(4, keyedPage("Press Ctrl+Backspace", {{"\x7f", 5, 0, "^BS"}}));
  folder.writePage(5, keyedPage("Alt+A F10 Alt+F4 then F1", {{"a", kWrongPage, 0, "a"},
                                                             {"\xFF\x1e", kWrongPage, 0, "Alt+A"},
                                                             {"\xFF\x44", kWrongPage, 0, "F10"},
                                                             {"\xFF\x3b", 6, 0, "F1"}}));
  folder.writePage(6, keyedPage("Close the window", {{"\xFF\x6b", 7, 0, "Close"}}));
  folder.writePage(7, keyedPage("The end", {}));
  folder.writePage(kWrongPage, keyedPage("Wrong key", {}));
}

const std::vector<int32_t> kWalkCodes = {
    'a', extendedKeyCode(72), 27, 3, 127, extendedKeyCode(59), kCloseKeyCode, 27};

class QuillonExeUnderWine : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* exe = std::getenv("QUILLON_WINDOWS_EXE");
    if (exe == nullptr || *exe == '\0') {
      GTEST_SKIP() << "QUILLON_WINDOWS_EXE names no quillon.exe (scripts/test-windows.sh sets it)";
    }
    if (!xvfbToolsAvailable() || !programsAvailable({"wine"})) {
      GTEST_SKIP() << "Wine, Xvfb, xdotool, xwininfo or ImageMagick's import is not installed";
    }
    ASSERT_TRUE(std::filesystem::exists(exe)) << exe;
    exe_ = exe;
    launcherFolder_ = makeTemporaryDirectory("quillon-wine");
    launcher_ = makeLauncher("quillon-under-wine", "");
    server_ = std::make_unique<XvfbServer>();
    ASSERT_TRUE(server_->running()) << "Xvfb did not start";
  }
  void TearDown() override {
    std::error_code ignored;
    if (!launcherFolder_.empty()) std::filesystem::remove_all(launcherFolder_, ignored);
  }

  const std::string& display() const { return server_->display(); }

  // ChildProgram starts a program without arguments: a launcher names the
  // exe and its argument, if any.
  std::filesystem::path makeLauncher(const std::string& name, const std::string& argument) const {
    const std::filesystem::path launcher = launcherFolder_ / name;
    const std::filesystem::path wine =
        std::filesystem::path(QUILLON_TEST_SOURCE_DIR) / ".." / "scripts" / "wine-run.sh";
    std::ofstream(launcher) << "#!/bin/sh\nexec '" << wine.string() << "' '" << exe_ << "'"
                            << (argument.empty() ? "" : " '" + argument + "'") << "\n";
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
    return launcher;
  }

  // Starts quillon.exe in `folder` and waits for its window.
  std::string startIn(const StoryFolder& folder, std::unique_ptr<ChildProgram>& program) {
    program = std::make_unique<ChildProgram>(launcher_, folder.root(), display());
    return waitForWindowOf(display(), program->pid(), kWineStartLimit);
  }

  std::string exe_;
  std::filesystem::path launcherFolder_;
  std::filesystem::path launcher_;
  std::unique_ptr<XvfbServer> server_;
};

TEST_F(QuillonExeUnderWine, KeysCloseRequestsAndFullScreenDriveTheStory) {
  StoryFolder folder;
  writeKeyStory(folder);
  const StoryRun reference = playStory(folder, kWalkCodes);
  ASSERT_EQ(reference.ending.exitStatus, 0) << ::testing::PrintToString(reference.ending);
  ASSERT_EQ(reference.screens.size(), 8u);

  std::unique_ptr<ChildProgram> quillon;
  const std::string window = startIn(folder, quillon);
  ASSERT_FALSE(window.empty()) << quillon->standardError();
  const WindowInfo info = windowInfo(display(), window);
  EXPECT_EQ(info.width, 320);
  EXPECT_EQ(info.height, 200);
  EXPECT_EQ(info.title, "quillon");

  RgbImage shown;
  ASSERT_TRUE(waitForScreen(display(), window, reference.screens[0], shown, 30s))
      << "start page: " << describeDifference(shown, reference.screens[0]);
  struct Step {
    const char* what;
    std::vector<std::string> keys;
  };
  const Step steps[] = {
      {"A gives 97", {"a"}},
      {"Up gives 255 72", {"Up"}},
      {"Escape gives 27", {"Escape"}},
      {"Ctrl+C gives 3", {"ctrl+c"}},
      {"Ctrl+Backspace gives 127", {"ctrl+BackSpace"}},
      {"Alt+A, F10 and Alt+F4 give nothing, F1 gives 255 59", {"alt+a", "F10", "alt+F4", "F1"}},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    ASSERT_TRUE(pressKeys(display(), window, steps[i].keys));
    const RgbImage& expected = reference.screens[i + 1];
    ASSERT_TRUE(waitForScreen(display(), window, expected, shown))
        << steps[i].what << ": " << describeDifference(shown, expected);
  }

  // The close button: the close key, and the window stays.
  ASSERT_TRUE(sendCloseRequest(display(), window));
  ASSERT_TRUE(waitForScreen(display(), window, reference.screens[7], shown))
      << "close request gives 255 107: " << describeDifference(shown, reference.screens[7]);
  EXPECT_TRUE(windowInfo(display(), window).viewable);
  EXPECT_TRUE(quillon->stillRunning());

  // Alt+Enter: the screen, scaled by a whole factor and centred on black;
  // Alt+Enter again: the window at its own size with the whole picture.
  ASSERT_TRUE(pressKeys(display(), window, {"alt+Return"}));
  EXPECT_TRUE(waitUntil([&] {
    const WindowInfo now = windowInfo(display(), window);
    return now.viewable && now.width == 1024 && now.height == 768 &&
           captureWindow(display(), window, shown) && showsImageScaled(shown, reference.screens[7]);
  })) << "full screen: "
      << windowInfo(display(), window).width << " x " << windowInfo(display(), window).height;
  ASSERT_TRUE(pressKeys(display(), window, {"alt+Return"}));
  EXPECT_TRUE(waitUntil([&] {
    const WindowInfo now = windowInfo(display(), window);
    return now.viewable && now.width == 320 && now.height == 200;
  })) << "the window did not come back from full screen";
  EXPECT_TRUE(waitForScreen(display(), window, reference.screens[7], shown))
      << "after Alt+Enter twice: " << describeDifference(shown, reference.screens[7]);

  EXPECT_TRUE(pressKeys(display(), window, {"Escape"}));
  int exitStatus = -1;
  ASSERT_TRUE(quillon->waitForExit(20s, exitStatus));
  EXPECT_EQ(exitStatus, 0);
  EXPECT_EQ(quillon->standardError(), "");
}

// The demo story, key by key, as the Linux player shows it.
TEST_F(QuillonExeUnderWine, TheDemoStoryShowsTheHeadlessPlayersScreensAfterEveryKey) {
  StoryFolder folder(false);
  const std::filesystem::path demo =
      std::filesystem::path(QUILLON_TEST_SOURCE_DIR) / ".." / "stories" / "demo";
  std::filesystem::copy(
      demo, folder.root(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  // X key names and the codes they give.
  const std::vector<std::pair<std::string, int32_t>> keys = {
      {"space", ' '}, {"c", 'c'}, {"s", 's'},       {"space", ' '}, {"i", 'i'},
      {"p", 'p'},     {"b", 'b'}, {"BackSpace", 8}, {"Tab", 9},     {"x", 'x'},
      {"b", 'b'},     {"n", 'n'}, {"u", 'u'},       {"Escape", 27}};
  std::vector<int32_t> codes;
  for (const auto& key : keys) codes.push_back(key.second);
  const StoryRun reference = playStory(folder, codes);
  ASSERT_EQ(reference.ending.exitStatus, 0) << ::testing::PrintToString(reference.ending);
  ASSERT_EQ(reference.screens.size(), keys.size());

  std::unique_ptr<ChildProgram> quillon;
  const std::string window = startIn(folder, quillon);
  ASSERT_FALSE(window.empty()) << quillon->standardError();
  RgbImage shown;
  ASSERT_TRUE(waitForScreen(display(), window, reference.screens[0], shown, 30s))
      << "title page: " << describeDifference(shown, reference.screens[0]);
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    ASSERT_TRUE(pressKeys(display(), window, {keys[i].first}));
    ASSERT_TRUE(waitForScreen(display(), window, reference.screens[i + 1], shown))
        << "after key " << i << " (" << keys[i].first
        << "): " << describeDifference(shown, reference.screens[i + 1]);
  }
  EXPECT_TRUE(pressKeys(display(), window, {"Escape"}));
  int exitStatus = -1;
  ASSERT_TRUE(quillon->waitForExit(20s, exitStatus));
  EXPECT_EQ(exitStatus, 0);
  EXPECT_EQ(quillon->standardError(), "");
}

// A folder dropped on quillon.exe reaches it as its one argument: the story
// in that folder plays, wherever the program was started.
TEST_F(QuillonExeUnderWine, PlaysTheStoryInTheFolderItIsGiven) {
  StoryFolder folder;
  writeKeyStory(folder);
  const StoryRun reference = playStory(folder, kWalkCodes);
  ASSERT_GE(reference.screens.size(), 2u);
  StoryFolder elsewhere(false);
  ChildProgram quillon(makeLauncher("quillon-with-folder", folder.root().string()),
                       elsewhere.root(), display());
  const std::string window = waitForWindowOf(display(), quillon.pid(), kWineStartLimit);
  ASSERT_FALSE(window.empty()) << quillon.standardError();
  RgbImage shown;
  ASSERT_TRUE(waitForScreen(display(), window, reference.screens[0], shown, 30s))
      << "start page: " << describeDifference(shown, reference.screens[0]);
  ASSERT_TRUE(pressKeys(display(), window, {"a"}));
  ASSERT_TRUE(waitForScreen(display(), window, reference.screens[1], shown))
      << "after A: " << describeDifference(shown, reference.screens[1]);
  EXPECT_TRUE(pressKeys(display(), window, {"Escape"}));
  int exitStatus = -1;
  ASSERT_TRUE(quillon.waitForExit(20s, exitStatus));
  EXPECT_EQ(exitStatus, 0);
}

// A story without its background picture ends at once: the exact message on
// standard error and the error number as the exit status.
TEST_F(QuillonExeUnderWine, AMissingBackgroundEndsWithTheMessageAndStatus2) {
  StoryFolder folder(false);
  writeKeyStory(folder);
  ChildProgram quillon(launcher_, folder.root(), display());
  int exitStatus = -1;
  ASSERT_TRUE(quillon.waitForExit(kWineStartLimit, exitStatus));
  EXPECT_EQ(exitStatus, 2);
  EXPECT_EQ(quillon.standardError(),
            "\nAborting due to runtime error 2 (file not found) at line 32 of Quillon::()\n\n");
}

}  // namespace
}  // namespace quillon
