// The ending's two outputs, the exit status and the message, as a user's shell
// sees them: the status survives a standard error whose reader is gone, and
// with the streams set aside only the message reaches standard error, however
// the program ends and whatever was printed before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "errors/error_numbers.h"
#include "errors/fault_handlers.h"
#include "errors/process_exit.h"
#include "errors/runtime_error.h"
#include "support/child_process.h"
#include "support/real_faults.h"

namespace quillon {
namespace {

using fault_test::kSegmentationMessage;
using fault_test::kTerminationMessage;

constexpr const char* kMissingBackgroundMessage =
    "\nAborting due to runtime error 2 (file not found) at line 32 of Quillon::()\n\n";

// A program started from a shell dies of SIGPIPE by default; the test runner
// may have passed on SIG_IGN, which would hide the fault.
void restoreDefaultBrokenPipeAction() { ::signal(SIGPIPE, SIG_DFL); }

// Standard error becomes a pipe whose reader is gone, as in `quillon 2>&1 | head -c0`.
void breakStandardError() {
  int fds[2];
  if (::pipe(fds) != 0) ::_exit(kChildBodyThrew);
  ::close(fds[0]);
  ::dup2(fds[1], STDERR_FILENO);
  ::close(fds[1]);
}

void failOnSecondThread(void (*fault)()) {
  std::thread worker([fault] {
    prepareThreadForFaults();
    fault();
  });
  worker.join();
}

void raiseTermination() { ::raise(SIGTERM); }

// The handler's path is the same for a real fault (the fault tests show those).
void raiseSegmentationViolation() { ::raise(SIGSEGV); }

void terminationFromAnotherProcess() {
  if (::fork() == 0) {
    ::kill(::getppid(), SIGTERM);
    ::_exit(0);
  }
  for (;;) ::pause();
}

struct EndingCase {
  const char* what;
  void (*end)();
  int exitStatus;
  const char* message;
};

const EndingCase kEndings[] = {
    {"runtime error", [] { runtimeError(kFileNotFound, 32); }, 2, kMissingBackgroundMessage},
    {"Escape", [] { endProgram(0); }, 0, ""},
    {"SIGTERM raised", raiseTermination, 13, kTerminationMessage},
    {"SIGTERM from another process", terminationFromAnotherProcess, 13, kTerminationMessage},
    {"SIGTERM on a second thread", [] { failOnSecondThread(raiseTermination); }, 13,
     kTerminationMessage},
    {"SIGSEGV on a second thread", [] { failOnSecondThread(raiseSegmentationViolation); }, 12,
     kSegmentationMessage},
};

// The message is lost, but the status must still carry the number instead of
// the process being killed by SIGPIPE (status 141 in a shell).
TEST(EndingOnABrokenPipe, StatusStillCarriesTheNumber) {
  for (const bool setAside : {false, true}) {
    for (const EndingCase& c : kEndings) {
      const ChildResult result = runInChild([&] {
        restoreDefaultBrokenPipeAction();
        breakStandardError();
        if (setAside) setStandardStreamsAside();
        installFaultHandlers();
        c.end();
      });
      const std::string what = std::string(c.what) + (setAside ? ", streams set aside" : "");
      EXPECT_TRUE(result.exited) << what << ": " << ::testing::PrintToString(result);
      EXPECT_EQ(result.exitStatus, c.exitStatus)
          << what << ": " << ::testing::PrintToString(result);
    }
  }
}

// The descriptors other than standard error that lead where it led at start:
// the kept copy of it, which must be the only one.
std::string descriptorsLikeStandardError(const struct stat& original) {
  std::string paths;
  for (int fd = STDERR_FILENO + 1; fd < 1024; ++fd) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_dev == original.st_dev &&
        info.st_ino == original.st_ino) {
      paths += " /proc/self/fd/" + std::to_string(fd);
    }
  }
  return paths;
}

// What libraries write, and what programs they start write, is noise to the
// user: it must reach neither stream, nor may a helper reach the kept copy of
// standard error (it would also hold the user's pipe open after the player
// has gone). Call after setting the streams aside.
void printNoiseEverywhere(const struct stat& originalStandardError) {
  std::fputs("library noise on stdout\n", stdout);
  std::fputs("library noise on stderr\n", stderr);
  std::fflush(nullptr);
  [[maybe_unused]] ssize_t ignored = ::write(STDOUT_FILENO, "raw stdout\n", 11);
  ignored = ::write(STDERR_FILENO, "raw stderr\n", 11);
  const std::string script = "echo helper stdout; echo helper stderr >&2; for fd in" +
                             descriptorsLikeStandardError(originalStandardError) +
                             "; do echo leaked >\"$fd\"; done; exit 0";
  const pid_t helper = ::fork();
  if (helper == 0) {
    ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(helper, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ::_exit(kChildBodyThrew);
}

TEST(StandardStreamsSetAside, OnlyTheMessageReachesStandardErrorHoweverTheProgramEnds) {
  for (const EndingCase& c : kEndings) {
    const ChildResult result = runInChild([&] {
      struct stat original {};
      ::fstat(STDERR_FILENO, &original);
      setStandardStreamsAside();
      installFaultHandlers();
      printNoiseEverywhere(original);
      c.end();
    });
    EXPECT_TRUE(result.exited) << c.what << ": " << ::testing::PrintToString(result);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << c.what;
    EXPECT_EQ(result.stderrBytes, c.message) << c.what;
    EXPECT_EQ(result.stdoutBytes, "") << c.what;
  }
}

// Started without standard error (as from some desktops), the program must
// not let a file it or a library opens later become standard error, or the
// noise meant for it would be written into that file.
TEST(StandardStreamsSetAside, AMissingStandardErrorIsFilledSoNoFileBecomesIt) {
  constexpr int kNoiseInFile = 99;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("quillon-streams-" + std::to_string(::getpid()));
  const ChildResult result = runInChild([&] {
    ::close(STDERR_FILENO);
    setStandardStreamsAside();
    const int opened = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, "noise", 5);
    if (opened < 0 || ::lseek(opened, 0, SEEK_END) != 0) ::_exit(kNoiseInFile);
    runtimeError(kFileNotFound, 32);
  });
  std::filesystem::remove(file);
  EXPECT_TRUE(result.exited) << ::testing::PrintToString(result);
  EXPECT_EQ(result.exitStatus, 2) << ::testing::PrintToString(result);
  EXPECT_EQ(result.stderrBytes, "");
}

}  // namespace
}  // namespace quillon
