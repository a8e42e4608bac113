#include "window/xvfb_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "display/sdl/sdl_layout.h"

namespace quillon::window_test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kScreenGeometry = "1024x768x24";
constexpr auto kPollInterval = std::chrono::milliseconds(100);

int millisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(left);
}

// Waits for a child, killing it once the deadline has passed. Returns its exit
// status, or -1 when it was killed or ended by a signal.
int reapChild(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void redirect(int fd, const char* path, int flags) {
  const int opened = open(path, flags, 0600);
  if (opened >= 0) {
    dup2(opened, fd);
    close(opened);
  }
}

[[noreturn]] void execute(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) {
    args.push_back(const_cast<char*>(arg.c_str()));
  }
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

// Starts a server that writes one line, its display number or its address,
// to the descriptor given to `argvFor`, and reads that line into `announced`
// (empty when none came within 20 s). Returns the server's process id.
pid_t startAnnouncingServer(const std::function<std::vector<std::string>(int fd)>& argvFor,
                            std::string& announced) {
  int fds[2];
  if (pipe(fds) != 0) {
    return -1;
  }
  const std::vector<std::string> argv = argvFor(fds[1]);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    redirect(STDIN_FILENO, "/dev/null", O_RDONLY);
    redirect(STDOUT_FILENO, "/dev/null", O_WRONLY);
    redirect(STDERR_FILENO, "/dev/null", O_WRONLY);
    execute(argv);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return -1;
  }
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  pollfd waiting{fds[0], POLLIN, 0};
  while (poll(&waiting, 1, millisecondsLeft(deadline)) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') {
      break;
    }
    announced.push_back(c);
  }
  close(fds[0]);
  return pid;
}

void stopServer(pid_t pid) {
  if (pid > 0) {
    kill(pid, SIGTERM);
    reapChild(pid, Clock::now() + std::chrono::seconds(5));
  }
}

std::filesystem::path uniqueTemporaryFile(const char* stem, const char* extension) {
  static std::atomic<int> counter{0};
  std::ostringstream name;
  name << stem << '-' << getpid() << '-' << counter++ << extension;
  return std::filesystem::temp_directory_path() / name.str();
}

std::string readWholeFile(const std::filesystem::path& path) {
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
      text.append(buffer, count);
    }
    std::fclose(file);
  }
  return text;
}

// The files a sanitizer wrote for log_path=`prefix`: one per process, named
// prefix.<pid>.
std::vector<std::filesystem::path> sanitizerLogs(const std::filesystem::path& prefix) {
  std::vector<std::filesystem::path> logs;
  const std::string stem = prefix.filename().string() + ".";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(prefix.parent_path(), error)) {
    if (entry.path().filename().string().rfind(stem, 0) == 0) {
      logs.push_back(entry.path());
    }
  }
  return logs;
}

}  // namespace

bool programsAvailable(const std::vector<std::string>& names) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) {
    return false;
  }
  for (const std::string& name : names) {
    bool found = false;
    std::istringstream folders(path);
    std::string folder;
    while (!found && std::getline(folders, folder, ':')) {
      found = !folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0;
    }
    if (!found) {
      return false;
    }
  }
  return true;
}

bool xvfbToolsAvailable() { return programsAvailable({"Xvfb", "xdotool", "xwininfo", "import"}); }

XvfbServer::XvfbServer() {
  // Xvfb picks a free display number and writes it to the descriptor.
  // Without -noreset it resets whenever its last client leaves, and drops a
  // program that connects meanwhile, as no desktop's X server does.
  std::string number;
  pid_ = startAnnouncingServer(
      [](int fd) {
        return std::vector<std::string>{"Xvfb",      "-displayfd", std::to_string(fd),
                                        "-screen",   "0",          kScreenGeometry,
                                        "-nolisten", "tcp",        "-noreset"};
      },
      number);
  if (!number.empty()) {
    display_ = ":" + number;
    // The keys tests type that a US layout lacks.
    if (!giveKeysymAKeycode(display_, "eacute")) display_.clear();
  }
}

XvfbServer::~XvfbServer() { stopServer(pid_); }

CommandResult runOnDisplay(const std::string& display, const std::vector<std::string>& argv,
                           std::chrono::milliseconds timeLimit) {
  CommandResult result;
  int fds[2];
  if (pipe(fds) != 0) {
    return result;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[1]);
    redirect(STDIN_FILENO, "/dev/null", O_RDONLY);
    redirect(STDERR_FILENO, "/dev/null", O_WRONLY);
    setenv("DISPLAY", display.c_str(), 1);
    execute(argv);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return result;
  }
  const auto deadline = Clock::now() + timeLimit;
  pollfd waiting{fds[0], POLLIN, 0};
  char buffer[4096];
  while (poll(&waiting, 1, millisecondsLeft(deadline)) > 0) {
    const ssize_t count = read(fds[0], buffer, sizeof buffer);
    if (count <= 0) {
      break;
    }
    result.output.append(buffer, static_cast<std::size_t>(count));
  }
  close(fds[0]);
  result.exitStatus = reapChild(pid, deadline);
  return result;
}

std::string waitForWindowOf(const std::string& display, pid_t pid,
                            std::chrono::milliseconds timeLimit) {
  const auto deadline = Clock::now() + timeLimit;
  while (Clock::now() < deadline) {
    const CommandResult found =
        runOnDisplay(display, {"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)});
    std::istringstream lines(found.output);
    std::string window;
    if (std::getline(lines, window) && !window.empty()) {
      return window;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return {};
}

WindowInfo windowInfo(const std::string& display, const std::string& window) {
  WindowInfo info;
  const CommandResult result = runOnDisplay(display, {"xwininfo", "-id", window});
  if (result.exitStatus != 0) {
    return info;
  }
  info.found = true;
  std::istringstream lines(result.output);
  std::string line;
  while (std::getline(lines, line)) {
    const auto value = [&line](const std::string& label) {
      return line.substr(line.find(label) + label.size());
    };
    if (line.find("Window id:") != std::string::npos) {
      const auto open = line.find('"');
      const auto close = line.rfind('"');
      if (open != std::string::npos && close > open) {
        info.title = line.substr(open + 1, close - open - 1);
      }
    } else if (line.find("  Width: ") != std::string::npos) {
      info.width = std::stoi(value("Width: "));
    } else if (line.find("  Height: ") != std::string::npos) {
      info.height = std::stoi(value("Height: "));
    } else if (line.find("Map State: ") != std::string::npos) {
      info.viewable = value("Map State: ") == "IsViewable";
    }
  }
  return info;
}

bool captureWindow(const std::string& display, const std::string& window, RgbImage& image) {
  const std::filesystem::path file = uniqueTemporaryFile("quillon-capture", ".png");
  // png24: keeps every capture in 8-bit RGB, whatever colours it holds.
  const CommandResult result =
      runOnDisplay(display, {"import", "-window", window, "png24:" + file.string()});
  const bool read = result.exitStatus == 0 && readPng(file.string(), image);
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  return read;
}

bool waitForScreen(const std::string& display, const std::string& window, const RgbImage& expected,
                   RgbImage& last, std::chrono::milliseconds timeLimit) {
  const auto deadline = Clock::now() + timeLimit;
  do {
    if (captureWindow(display, window, last) && last.width == expected.width &&
        last.height == expected.height && last.rgb == expected.rgb) {
      return true;
    }
    std::this_thread::sleep_for(kPollInterval);
  } while (Clock::now() < deadline);
  return false;
}

std::string describeDifference(const RgbImage& actual, const RgbImage& expected) {
  std::ostringstream out;
  if (actual.width != expected.width || actual.height != expected.height) {
    out << "size " << actual.width << " x " << actual.height << " instead of " << expected.width
        << " x " << expected.height;
    return out.str();
  }
  for (std::size_t i = 0; i + 2 < actual.rgb.size(); i += 3) {
    if (actual.rgb[i] != expected.rgb[i] || actual.rgb[i + 1] != expected.rgb[i + 1] ||
        actual.rgb[i + 2] != expected.rgb[i + 2]) {
      const auto pixel = static_cast<int32_t>(i / 3);
      out << "first difference at (" << pixel % actual.width << ", " << pixel / actual.width
          << "): rgb(" << int{actual.rgb[i]} << ", " << int{actual.rgb[i + 1]} << ", "
          << int{actual.rgb[i + 2]} << ") instead of rgb(" << int{expected.rgb[i]} << ", "
          << int{expected.rgb[i + 1]} << ", " << int{expected.rgb[i + 2]} << ")";
      return out.str();
    }
  }
  return "no difference";
}

bool pressKeys(const std::string& display, const std::string& window,
               const std::vector<std::string>& keys, std::chrono::milliseconds delay) {
  // Not `xdotool key --window`: that sends each event through XTEST while the
  // window has the focus and as an event sent to the window otherwise. A key
  // that ends the program goes down through XTEST, and its release, sent to a
  // window that is gone, never reaches the server: the key stays down for the
  // server's next client, whose press of it then makes no event at all.
  std::vector<std::string> argv = {
      "xdotool", "windowfocus", "--sync", window, "key", "--delay", std::to_string(delay.count())};
  argv.insert(argv.end(), keys.begin(), keys.end());
  if (runOnDisplay(display, argv).exitStatus != 0) {
    return false;
  }
  // xdotool closed its connection, and with it made the server handle every
  // event, before it ended.
  const std::optional<std::vector<int>> held = keysHeldDown(display);
  return held.has_value() && held->empty();
}

ChildProgram::ChildProgram(const std::filesystem::path& program,
                           const std::filesystem::path& folder, const std::string& display,
                           const EnvironmentChanges& changes, ErrorStream errorStream,
                           const std::vector<std::string>& arguments)
    : errorFile_(uniqueTemporaryFile("quillon-stderr", ".txt")),
      outputFile_(uniqueTemporaryFile("quillon-stdout", ".txt")),
      sanitizerLog_(uniqueTemporaryFile("quillon-sanitizer", ".log")) {
  pid_ = fork();
  if (pid_ == 0) {
    if (chdir(folder.c_str()) != 0) {
      _exit(126);
    }
    redirect(STDIN_FILENO, "/dev/null", O_RDONLY);
    redirect(STDOUT_FILENO, outputFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    if (errorStream == ErrorStream::BrokenPipe) {
      int fds[2];
      if (pipe(fds) != 0) {
        _exit(126);
      }
      close(fds[0]);
      dup2(fds[1], STDERR_FILENO);
      close(fds[1]);
      // As a shell starts it: SIGPIPE kills unless the program says otherwise.
      signal(SIGPIPE, SIG_DFL);
    } else {
      redirect(STDERR_FILENO, errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    }
    if (display.empty()) {
      unsetenv("DISPLAY");
      // No Wayland socket either: the runtime folder is the story folder.
      setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    } else {
      setenv("DISPLAY", display.c_str(), 1);
    }
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    // The private server is an unscaled desktop; a test's changes may scale it.
    unsetenv("GDK_SCALE");
    // Sanitizer options the test run set (suppressions) stay in force.
    for (const char* options : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
      const char* set = std::getenv(options);
      std::string value = set == nullptr ? "" : set;
      value += (value.empty() ? "" : ":") + std::string("log_path=") + sanitizerLog_.string();
      setenv(options, value.c_str(), 1);
    }
    for (const auto& [name, value] : changes) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    std::vector<std::string> argv = {program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    execute(argv);
  }
}

ChildProgram::~ChildProgram() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ignored;
  std::filesystem::remove(errorFile_, ignored);
  std::filesystem::remove(outputFile_, ignored);
  for (const std::filesystem::path& log : sanitizerLogs(sanitizerLog_)) {
    std::filesystem::remove(log, ignored);
  }
}

bool ChildProgram::waitForExit(std::chrono::milliseconds timeLimit, int& exitStatus) {
  const auto deadline = Clock::now() + timeLimit;
  while (!reaped_) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      reaped_ = true;
      exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return true;
    }
    if (done < 0 || Clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool ChildProgram::stillRunning() {
  return !reaped_ && pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0;
}

std::string ChildProgram::standardError() const {
  std::string text = readWholeFile(errorFile_);
  for (const std::filesystem::path& log : sanitizerLogs(sanitizerLog_)) {
    text += readWholeFile(log);
  }
  return text;
}

std::string ChildProgram::standardOutput() const { return readWholeFile(outputFile_); }

std::filesystem::path quillonExecutable() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return self.parent_path().parent_path() / "quillon";
}

std::filesystem::path quillonToolExecutable() {
  return quillonExecutable().parent_path() / "tools" / "quillon-tool";
}

bool focusWindow(const std::string& display, const std::string& window) {
  return runOnDisplay(display, {"xdotool", "windowfocus", "--sync", window}).exitStatus == 0;
}

bool pressRealKeys(const std::string& display, const std::string& window,
                   const std::vector<std::string>& chords) {
  return focusWindow(display, window) && pressKeyChords(display, chords);
}

std::string windowProperty(const std::string& display, const std::string& window,
                           const std::string& name) {
  std::vector<std::string> argv = {"xprop"};
  if (window == "root") {
    argv.push_back("-root");
  } else {
    argv.insert(argv.end(), {"-id", window});
  }
  argv.push_back(name);
  // "NAME(TYPE) = value" or "NAME(TYPE): value"; "NAME:  not found." when unset.
  const CommandResult result = runOnDisplay(display, argv);
  const auto typeEnd = result.output.find(')');
  if (result.exitStatus != 0 || typeEnd == std::string::npos) {
    return {};
  }
  const auto valueStart = result.output.find_first_not_of(":= ", typeEnd + 1);
  std::string value = valueStart == std::string::npos ? "" : result.output.substr(valueStart);
  while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) {
    value.pop_back();
  }
  return value;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeLimit) {
  const auto deadline = Clock::now() + timeLimit;
  while (!condition()) {
    if (Clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

RgbImage replicated(const RgbImage& image, int32_t factor) {
  RgbImage scaled;
  scaled.width = image.width * factor;
  scaled.height = image.height * factor;
  const auto at = [](const RgbImage& picture, int32_t px, int32_t py) {
    return static_cast<std::size_t>(py * picture.width + px) * 3;
  };
  scaled.rgb.resize(at(scaled, 0, scaled.height));
  for (int32_t y = 0; y < scaled.height; ++y) {
    for (int32_t x = 0; x < scaled.width; ++x) {
      std::copy_n(
          image.rgb.begin() + static_cast<std::ptrdiff_t>(at(image, x / factor, y / factor)), 3,
          scaled.rgb.begin() + static_cast<std::ptrdiff_t>(at(scaled, x, y)));
    }
  }
  return scaled;
}

bool showsImageScaled(const RgbImage& capture, const RgbImage& image) {
  const ScreenRect placed =
      integerScaledRect(image.width, image.height, capture.width, capture.height);
  const int32_t factor = placed.w / image.width;
  const auto at = [](const RgbImage& picture, int32_t px, int32_t py) {
    return static_cast<std::size_t>(py * picture.width + px) * 3;
  };
  for (int32_t y = 0; y < capture.height; ++y) {
    for (int32_t x = 0; x < capture.width; ++x) {
      const int32_t ix = x - placed.x;
      const int32_t iy = y - placed.y;
      const bool inside = ix >= 0 && iy >= 0 && ix < placed.w && iy < placed.h;
      for (std::size_t channel = 0; channel < 3; ++channel) {
        const uint8_t expected =
            inside ? image.rgb[at(image, ix / factor, iy / factor) + channel] : 0;
        if (capture.rgb[at(capture, x, y) + channel] != expected) {
          return false;
        }
      }
    }
  }
  return true;
}

namespace {

// `text` as one word for a shell-like parser: in single quotes, each single
// quote of its own closed, escaped and reopened.
std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

}  // namespace

WindowManager::WindowManager(const std::string& display)
    : home_(uniqueTemporaryFile("quillon-window-manager", "")) {
  std::error_code ignored;
  std::filesystem::create_directories(home_, ignored);
  const std::filesystem::path started = home_ / "started";
  pid_ = fork();
  if (pid_ == 0) {
    redirect(STDIN_FILENO, "/dev/null", O_RDONLY);
    redirect(STDOUT_FILENO, "/dev/null", O_WRONLY);
    redirect(STDERR_FILENO, (home_ / "openbox.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    setenv("XDG_CACHE_HOME", home_.c_str(), 1);
    // Openbox runs the startup command once it has set itself up, just
    // before its event loop. It must be there before any window is mapped:
    // it takes the screen (the selection, the root window's redirection, its
    // check window) long before, and a map request that arrives in between
    // can be read into its own event queue, which its loop does not look at
    // until some later event wakes it. The window would then stay unmapped,
    // and SDL waits for it to be mapped without end.
    execute({"openbox", "--sm-disable", "--startup", "touch " + shellQuoted(started.string())});
  }
  bool ended = false;
  waitUntil([this, &display, &started, &ended] {
    ended = pid_ <= 0 || waitpid(pid_, nullptr, WNOHANG) != 0;
    running_ = !ended && std::filesystem::exists(started) &&
               !windowProperty(display, "root", "_NET_SUPPORTING_WM_CHECK").empty();
    return ended || running_;
  });
  if (ended) {
    pid_ = -1;
  }
}

std::string WindowManager::log() const {
  std::ifstream file(home_ / "openbox.log", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

WindowManager::~WindowManager() {
  stopServer(pid_);
  std::error_code ignored;
  std::filesystem::remove_all(home_, ignored);
}

SessionBus::SessionBus() : folder_(uniqueTemporaryFile("quillon-session-bus", "")) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  const std::filesystem::path configuration = folder_ / "bus.conf";
  {
    std::ofstream file(configuration);
    // Any client may call and own any name; no service directory, so
    // nothing is started on demand.
    file << "<busconfig>\n"
            "  <type>session</type>\n"
            "  <listen>unix:dir="
         << folder_.string()
         << "</listen>\n"
            "  <auth>EXTERNAL</auth>\n"
            "  <policy context=\"default\">\n"
            "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "    <allow eavesdrop=\"true\"/>\n"
            "    <allow own=\"*\"/>\n"
            "  </policy>\n"
            "</busconfig>\n";
  }
  pid_ = startAnnouncingServer(
      [&configuration](int fd) {
        return std::vector<std::string>{"dbus-daemon", "--config-file=" + configuration.string(),
                                        "--nofork", "--nopidfile",
                                        "--print-address=" + std::to_string(fd)};
      },
      address_);
}

SessionBus::~SessionBus() {
  stopServer(pid_);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace quillon::window_test
