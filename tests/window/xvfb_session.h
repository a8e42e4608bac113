#pragma once
// A private X server (Xvfb) for the window tests, and the X tools that drive
// it: xdotool for real key events, xwininfo for the window's geometry and
// title, ImageMagick's import for screenshots, and an Xlib client message for
// the close request a window manager would send.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/png_image.h"

namespace quillon::window_test {

// True when every program in `names` is found on PATH.
bool programsAvailable(const std::vector<std::string>& names);
// Xvfb and the X tools the tests drive it with.
bool xvfbToolsAvailable();

// Xvfb on a free display number (it picks one itself), 1024 x 768 x 24,
// kept from resetting between clients; stopped by the destructor.
class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool running() const { return pid_ > 0 && !display_.empty(); }
  const std::string& display() const { return display_; }  // ":N"

 private:
  pid_t pid_ = -1;
  std::string display_;
};

struct CommandResult {
  int exitStatus = -1;  // -1 when the program could not run or was killed
  std::string output;   // standard output
};

// Runs a program with DISPLAY set; gives up after `timeLimit`.
CommandResult runOnDisplay(const std::string& display, const std::vector<std::string>& argv,
                           std::chrono::milliseconds timeLimit = std::chrono::seconds(20));

// The first visible window of process `pid`, in decimal as xdotool prints it;
// empty when none appears within `timeLimit`.
std::string waitForWindowOf(const std::string& display, pid_t pid,
                            std::chrono::milliseconds timeLimit = std::chrono::seconds(15));

// A window's geometry and title as xwininfo reports them.
struct WindowInfo {
  bool found = false;
  int32_t width = 0;
  int32_t height = 0;
  std::string title;
  bool viewable = false;
};
WindowInfo windowInfo(const std::string& display, const std::string& window);

// The window's content; false when the capture failed.
bool captureWindow(const std::string& display, const std::string& window, RgbImage& image);

// Waits until the window shows exactly `expected` (a capture about every
// 100 ms); the last capture stays in `last`.
bool waitForScreen(const std::string& display, const std::string& window, const RgbImage& expected,
                   RgbImage& last, std::chrono::milliseconds timeLimit = std::chrono::seconds(10));

// "first difference at (x, y): rgb(...) instead of rgb(...)" or a size note.
std::string describeDifference(const RgbImage& actual, const RgbImage& expected);

// Typing speed of pressKeys: the pause after each press and each release is
// half of it (xdotool's --delay).
inline constexpr std::chrono::milliseconds kTypingDelay{50};

// Key events as a keyboard makes them (XTEST), after giving the window the
// input focus: `xdotool key` with the key names, which may name keysyms the
// keyboard lacks. Every key goes up again in the server, also when a key ends
// the program and its window between the key's press and its release; false
// when xdotool failed or a key is still held down afterwards.
bool pressKeys(const std::string& display, const std::string& window,
               const std::vector<std::string>& keys,
               std::chrono::milliseconds delay = kTypingDelay);

// Makes a key of the server's layout give the keysym `name` (e.g. "eacute")
// for good, unless one does. xdotool types a keysym the layout lacks by
// binding it to a spare key for the one press and unbinding it at once, and a
// player that looks the key up after that finds nothing: typing it from a
// key of the layout leaves no such race.
bool giveKeysymAKeycode(const std::string& display, const std::string& name);

// The keycodes the X server holds down; nothing when it can't be asked.
std::optional<std::vector<int>> keysHeldDown(const std::string& display);

// Sends WM_DELETE_WINDOW, as a window manager does for the close button.
bool sendCloseRequest(const std::string& display, const std::string& window);

// How a ChildProgram's environment differs from the test's, applied last: a
// value sets the variable, std::nullopt removes it.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A ChildProgram's standard error: a file the test reads, or a pipe whose
// reader is already gone, as in `quillon 2>&1 | head -c0`.
enum class ErrorStream { File, BrokenPipe };

// A program started in `folder` with `arguments` and DISPLAY set (an empty
// display leaves it without any display server), standard output and standard
// error kept in files; killed by the destructor if it is still running.
class ChildProgram {
 public:
  ChildProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
               const std::string& display, const EnvironmentChanges& changes = {},
               ErrorStream errorStream = ErrorStream::File,
               const std::vector<std::string>& arguments = {});
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  pid_t pid() const { return pid_; }
  // True when it ended within `timeLimit`; `exitStatus` is -1 after a signal.
  bool waitForExit(std::chrono::milliseconds timeLimit, int& exitStatus);
  bool stillRunning();
  // What it wrote to standard error, followed by any sanitizer report: a
  // sanitized build logs to a file of its own, since the player's standard
  // error leads nowhere, and a report must fail the test all the same.
  std::string standardError() const;
  std::string standardOutput() const;

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::filesystem::path errorFile_;
  std::filesystem::path outputFile_;
  std::filesystem::path sanitizerLog_;  // the sanitizers add ".<pid>"
};

// The quillon executable of this build (beside the tests folder), and
// quillon-tool (in the build's tools folder).
std::filesystem::path quillonExecutable();
std::filesystem::path quillonToolExecutable();

// Gives the window the input focus, where real key events go.
bool focusWindow(const std::string& display, const std::string& window);

// Real key events through XTEST, in the server's own modifier and lock
// state: the keys of each chord ("Alt_R+shift+1"; ctrl, alt and shift name
// the left keys) go down in order and up in reverse. Keys are named by the
// keysym of their first level. Unlike xdotool, which presses the first key
// of a modifier's group along with any modifier key (left Alt with right
// Alt), it presses exactly the keys named. False when a key
// is still held down afterwards.
bool pressKeyChords(const std::string& display, const std::vector<std::string>& chords);
// pressKeyChords after focusWindow.
bool pressRealKeys(const std::string& display, const std::string& window,
                   const std::vector<std::string>& chords);

// Asks the window manager to maximise the window, as the frame's maximise
// button does.
bool sendMaximiseRequest(const std::string& display, const std::string& window);

// A property's value as xprop prints it after its name and type; empty when
// the property is not set. `window` "root" reads the root window's.
std::string windowProperty(const std::string& display, const std::string& window,
                           const std::string& name);

// Asks about every 100 ms until `condition` holds; false when it did not
// within `timeLimit`.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeLimit = std::chrono::seconds(10));

// Each pixel of `image` as a factor x factor block: the image as a window
// of that scale shows it.
RgbImage replicated(const RgbImage& image, int32_t factor);

// The window as the user sees it in full screen: the image scaled by a whole
// factor and centred, black around it.
bool showsImageScaled(const RgbImage& capture, const RgbImage& image);

// Openbox, a light EWMH window manager, managing the display's windows; its
// settings and cache go to a temporary folder. Stopped by the destructor.
class WindowManager {
 public:
  explicit WindowManager(const std::string& display);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // True once it has set itself up, ready to manage new windows.
  bool running() const { return running_; }
  // What it wrote to standard error.
  std::string log() const;

 private:
  pid_t pid_ = -1;
  bool running_ = false;
  std::filesystem::path home_;
};

// A private D-Bus session bus (dbus-daemon) with nothing on it: no input
// method, no screen saver, no service it could start. Its folder, empty but
// for the bus's configuration and socket, also serves as a configuration
// folder (XDG_CONFIG_HOME) in which no input method's address is found.
// Stopped by the destructor.
class SessionBus {
 public:
  SessionBus();
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  bool running() const { return pid_ > 0 && !address_.empty(); }
  // For DBUS_SESSION_BUS_ADDRESS.
  const std::string& address() const { return address_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
  std::filesystem::path folder_;
};

}  // namespace quillon::window_test
