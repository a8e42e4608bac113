// Each walk runs in a forked child, which ends as the player's process ends:
// a story that hangs or crashes takes only that child along.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "display/png_image.h"
#include "errors/runtime_error.h"
#include "player/page_observer.h"
#include "player/scripted_session.h"
#include "quillon_tool/walk_run.h"
#include "quillon_tool/walker.h"

namespace quillon::tool {
namespace {

constexpr std::size_t kReadChunk = 4096;

// Stays -1 in the parent. The child sets it to the write end of the events pipe before childBody
// runs, and sendEvent writes there.
int gEventStream = -1;

// Unbuffered, since the player ends the process without flushing anything.
void sendEvent(char kind, int64_t first, int64_t second = 0) {
  // One event per line, as "K 13 0\n"; 64 bytes hold a character plus two long longs of up to 20
  // characters each.
  char line[64];
  const int length = std::snprintf(line, sizeof line, "%c %lld %lld\n", kind,
                                   static_cast<long long>(first), static_cast<long long>(second));
  if (length <= 0) return;
  std::size_t written = 0;
  // Loops over partial writes, and gives up silently on an error.
  while (written < static_cast<std::size_t>(length)) {
    const ssize_t n =
        ::write(gEventStream, line + written, static_cast<std::size_t>(length) - written);
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

// The walker and session are static because the page observer must be a captureless lambda to
// convert to a function pointer, and static locals can be used in it without a capture.
[[noreturn]] void childBody(const std::filesystem::path& story, uint64_t seed, int32_t maxKeys) {
  static Walker walker(seed, maxKeys);
  static ScriptedSession session;
  setPageObserver(
      [](void*, PageStage stage, const StoryState& state) {
        if (stage == PageStage::Entering) {
          sendEvent('E', state.PL);
          return;
        }
        // The walker sees each shown page before its 'S' event reports the page and its PC.
        walker.pageShown(state);
        sendEvent('S', state.PL, state.PC);
      },
      nullptr);
  session.observer = [](int32_t, const RgbImage&) {
    // When the walker offers no key, nothing is appended and no 'K' event is sent.
    if (const auto key = walker.nextKey()) {
      session.keyCodes.push_back(*key);
      sendEvent('K', *key);
    }
  };
  // The child is the player's process: a fault ends it with the player's
  // message, and the story's end ends it as the player ends.
  setUpFailureReporting();
  const StoryOutcome outcome = session.run(StoryRoot{story.string()});
  // A failure is raised through runtimeError so the child ends as the player would, with its
  // message on standard error; any other end leaves through endProgram with the outcome's status.
  if (outcome.end == StoryEnd::Failed) runtimeError(outcome.error(), outcome.location());
  endProgram(exitStatusOf(outcome));
}

// 'E' events are read but ignored here. A truncated last line stops the loop without adding
// anything. For example, "S 12 40" adds page 12 and raises highestVisited to 40 if it was lower.
void parseEvents(const std::string& text, WalkRun& run) {
  std::istringstream lines(text);
  char kind = 0;
  long long first = 0;
  long long second = 0;
  while (lines >> kind >> first >> second) {
    if (kind == 'K') run.keys.push_back(static_cast<int32_t>(first));
    if (kind == 'S') {
      run.shownPages.push_back(static_cast<int32_t>(first));
      if (second > run.highestVisited) run.highestVisited = static_cast<int32_t>(second);
    }
  }
}

// Reads both pipes until the child closes them or the time runs out.
bool collect(int events, int errors, double timeLimitSeconds, std::string& eventText,
             std::string& errorText) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(timeLimitSeconds));
  pollfd fds[2] = {{events, POLLIN, 0}, {errors, POLLIN, 0}};
  std::string* sinks[2] = {&eventText, &errorText};
  // Counts the pipes that have not yet reached end-of-file or an error.
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Once the deadline passes, false is returned and the caller kills the child.
    if (left.count() <= 0) return false;
    // A failed poll, such as EINTR, is retried; the time left is recomputed on each pass.
    if (::poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A negative fd marks a finished pipe. POLLHUP also sets revents, and the read then returns
      // 0 and closes the slot.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[kReadChunk];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        fds[i].fd = -1;
        --open;
      }
    }
  }
  return true;
}

}  // namespace

WalkRun runWalkInChild(const std::filesystem::path& story, uint64_t seed, int32_t maxKeys,
                       double timeLimitSeconds) {
  WalkRun run;
  int events[2];
  int errors[2];
  if (::pipe(events) != 0) return run;
  if (::pipe(errors) != 0) {
    ::close(events[0]);
    ::close(events[1]);
    return run;
  }
  // Flushing before fork keeps buffered output from being written twice, once by each process.
  std::cout.flush();
  std::cerr.flush();
  const pid_t child = ::fork();
  if (child == 0) {
    // The child's stdin and stdout go to /dev/null, and its stderr goes into the errors pipe, so
    // the player's message lands in run.standardError.
    const int nothing = ::open("/dev/null", O_RDWR);
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(nothing, STDOUT_FILENO);
    ::dup2(errors[1], STDERR_FILENO);
    ::close(events[0]);
    ::close(errors[0]);
    ::close(errors[1]);
    gEventStream = events[1];
    childBody(story, seed, maxKeys);
  }
  ::close(events[1]);
  ::close(errors[1]);
  // A failed fork returns the run with no events and no status.
  if (child < 0) {
    ::close(events[0]);
    ::close(errors[0]);
    return run;
  }
  std::string eventText;
  // End-of-file comes only once every write end is closed, which is why the parent closed its
  // copies before reading.
  if (!collect(events[0], errors[0], timeLimitSeconds, eventText, run.standardError)) {
    ::kill(child, SIGKILL);
    run.timedOut = true;
  }
  ::close(events[0]);
  ::close(errors[0]);
  int status = 0;
  // Waits until the child is reaped, including one just killed, retrying on EINTR.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A timed-out run counts as not exited, even if the child happened to exit just as it was
  // killed.
  run.exited = WIFEXITED(status) && !run.timedOut;
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  // Events are parsed only after the child is gone, so a killed run keeps whatever arrived before
  // the deadline.
  parseEvents(eventText, run);
  return run;
}

}  // namespace quillon::tool
