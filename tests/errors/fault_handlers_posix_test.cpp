// Fatal signals and real processor faults end the process with the signal's
// error number and message, on the main thread or any other.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "errors/error_numbers.h"
#include "errors/fault_handlers.h"
#include "errors/runtime_error.h"
#include "support/child_process.h"
#include "support/real_faults.h"

namespace quillon {
namespace {

using namespace fault_test;

// Writes with write(2) straight to descriptor 2, bypassing stdio, so nothing waits in a buffer
// when the process dies right after. write is async-signal-safe, so closers running inside a
// handler may use it too. A short or failed write is ignored.
void writeMarker(const char* text) {
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
}

// One way to fault for real, with the exit status and the exact standard-error bytes the handler
// must produce. exitStatus is the error number of the signal the fault raises, as listed in
// kSignalCases.
struct FaultCase {
  const char* what;
  void (*fault)();
  int exitStatus;
  const char* stderrBytes;
};

// The null write and the stack overflow both arrive as SIGSEGV, so both expect 12; abort arrives
// as SIGABRT, hence 14. The same table drives the main-thread and second-thread tests.
const FaultCase kFaultCases[] = {
    {"write through a null pointer", writeThroughNullPointer, 12, kSegmentationMessage},
    {"stack overflow", overflowTheStack, 12, kSegmentationMessage},
    {"integer division by zero", divideIntegerByZero, 11, kFloatingPointMessage},
    {"illegal instruction", executeIllegalInstruction, 10, kIllegalInstructionMessage},
    {"abort", abortTheProcess, 14, kAbnormalTerminationMessage},
};

TEST(FaultHandlers, RealFaultsOnTheMainThreadEndWithTheSignalNumber) {
  for (const FaultCase& c : kFaultCases) {
    // Each fault runs in a child of its own, so the process it kills is never the test runner.
    // Handlers are installed first, so the child must exit with a status rather than die of the
    // signal.
    const ChildResult result = runInChild([&] {
      installFaultHandlers();
      c.fault();
    });
    expectEnded(result, c.exitStatus, c.stderrBytes, c.what);
  }
}

// The presenter is such a thread: its fault must end the process at once,
// while the main thread is still blocked waiting for it.
TEST(FaultHandlers, RealFaultsOnASecondThreadEndTheProcessWithoutWaiting) {
  for (const FaultCase& c : kFaultCases) {
    const ChildResult result = runInChild([&] {
      installFaultHandlers();
      std::thread worker([&] {
        // The worker calls prepareThreadForFaults itself, before faulting; the main thread never
        // calls it in this test.
        prepareThreadForFaults();
        c.fault();
      });
      worker.join();
      // Reached only if join returns, that is, if the fault did not end the whole process. The
      // marker would then appear in stderrBytes and break expectEnded's exact comparison.
      writeMarker("main thread went on\n");
    });
    expectEnded(result, c.exitStatus, c.stderrBytes, c.what);
  }
}

struct SignalCase {
  int signal;
  int32_t number;
  const char* stderrBytes;
};

// Numbers run 9 to 14 in table order. Index 0 is SIGINT and index 4 is SIGTERM, which the
// cross-process test picks by position.
const SignalCase kSignalCases[] = {
    {SIGINT, 9, kInterruptedMessage},    {SIGILL, 10, kIllegalInstructionMessage},
    {SIGFPE, 11, kFloatingPointMessage}, {SIGSEGV, 12, kSegmentationMessage},
    {SIGTERM, 13, kTerminationMessage},  {SIGABRT, 14, kAbnormalTerminationMessage},
};

TEST(FaultHandlers, MapsTheSixSignalsAndNoOthers) {
  for (const SignalCase& c : kSignalCases) {
    EXPECT_EQ(errorNumberForSignal(c.signal), c.number) << c.signal;
  }
  // Signal 0 and these other signals, SIGBUS included, must map to kNoError, so only the six above
  // become error numbers.
  for (const int other : {0, SIGQUIT, SIGBUS, SIGHUP, SIGUSR1, SIGPIPE}) {
    EXPECT_EQ(errorNumberForSignal(other), kNoError) << other;
  }
}

TEST(FaultHandlers, EachRaisedSignalEndsWithItsNumberAndMessage) {
  for (const SignalCase& c : kSignalCases) {
    const ChildResult result = runInChild([&] {
      installFaultHandlers();
      ::raise(c.signal);
      writeMarker("handler returned\n");
    });
    expectEnded(result, c.number, c.stderrBytes, std::to_string(c.signal));
  }
}

TEST(FaultHandlers, SignalsSentByAnotherProcessEndTheProgram) {
  for (const SignalCase& c : {kSignalCases[0], kSignalCases[4]}) {
    const ChildResult result = runInChild([&] {
      installFaultHandlers();
      // A grandchild sends the signal to the test's child with kill and exits at once, so the
      // signal comes from another process and not from raise.
      if (::fork() == 0) {
        ::kill(::getppid(), c.signal);
        ::_exit(0);
      }
      // The child only spins here; the handler for the sent signal is the only thing that can end
      // this loop.
      for (;;) ::usleep(1000);
    });
    expectEnded(result, c.number, c.stderrBytes, std::to_string(c.signal));
  }
}

// A signal closes the display like a runtime error does, but tells the
// closers that only async-signal-safe work is allowed.
TEST(FaultHandlers, ClosersRunInOrderAndKnowTheyAreInAHandler) {
  const ChildResult result = runInChild([] {
    // Both closers must be told true, because the ending comes from the SIGSEGV handler. Their
    // markers precede the message.
    registerCloser(CloserStage::Display, [](bool inSignalHandler) {
      writeMarker(inSignalHandler ? "display closed in handler\n" : "display closed\n");
    });
    registerCloser(CloserStage::Files, [](bool inSignalHandler) {
      writeMarker(inSignalHandler ? "files closed in handler\n" : "files closed\n");
    });
    installFaultHandlers();
    writeThroughNullPointer();
  });
  expectEnded(
      result, 12,
      std::string("display closed in handler\nfiles closed in handler\n") + kSegmentationMessage,
      "closers");
}

// Writes a marker if called. The expected output lacks it, so installFaultHandlers must replace an
// earlier SIGSEGV handler rather than chain to it.
void previousHandler(int) { writeMarker("previous handler\n"); }

TEST(FaultHandlers, HandlersInstalledBeforeAreNotCalled) {
  const ChildResult result = runInChild([] {
    struct sigaction previous {};
    previous.sa_handler = previousHandler;
    ::sigaction(SIGSEGV, &previous, nullptr);
    installFaultHandlers();
    writeThroughNullPointer();
  });
  expectEnded(result, 12, kSegmentationMessage, "previous handler");
}

#if defined(__SANITIZE_THREAD__)
// True when built with ThreadSanitizer, detected through GCC's __SANITIZE_THREAD__ or Clang's
// __has_feature. A compiler offering neither counts as building without it.
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif
#else
constexpr bool kThreadSanitizer = false;
#endif

// start begins the first ending, and displayCloser runs during it and begins a second. exitStatus
// and stderrBytes describe the first ending alone.
struct ReentryCase {
  const char* what;
  void (*start)();
  Closer displayCloser;
  int exitStatus;
  const char* stderrBytes;
};

constexpr const char* kMissingBackgroundMessage =
    "\nAborting due to runtime error 2 (file not found) at line 32 of Quillon::()\n\n";

void expectFirstReportStands(const ReentryCase& c) {
  const ChildResult result = runInChild([&] {
    // The closer is registered before the handlers are installed, so it is in place whether the
    // first ending is a runtimeError or a signal.
    registerCloser(CloserStage::Display, c.displayCloser);
    installFaultHandlers();
    c.start();
  });
  expectEnded(result, c.exitStatus, c.stderrBytes, c.what);
}

// A second ending inside the first must neither recurse without end, nor be
// killed silently, nor print a second message: the first report stands.
TEST(FaultHandlers, ASecondEndingWhileEndingKeepsTheFirstReport) {
  // Crosses the two kinds of ending. A fault inside a runtime error's closer keeps status 2. A
  // runtime error inside a fault's closer keeps 12 and the segmentation message, with no
  // out-of-memory text.
  const ReentryCase cases[] = {
      {"closer faults during a runtime error", [] { runtimeError(kFileNotFound, 32); },
       [](bool) { writeThroughNullPointer(); }, 2, kMissingBackgroundMessage},
      {"closer raises a runtime error during a fault", writeThroughNullPointer,
       [](bool) { runtimeError(kOutOfMemory, 7); }, 12, kSegmentationMessage},
  };
  for (const ReentryCase& c : cases) expectFirstReportStands(c);
}

TEST(FaultHandlers, AFaultInsideTheSignalHandlerKeepsTheFirstReport) {
  if (kThreadSanitizer) {
    // ThreadSanitizer blocks every signal while a handler runs, so a fault
    // inside the handler kills the process before any handler sees it.
    GTEST_SKIP() << "a fault inside a signal handler cannot be caught under ThreadSanitizer";
  }
  // Both second faults happen inside the SIGSEGV handler: one another SIGSEGV, one a SIGFPE.
  // Either way the first SIGSEGV report is the only one written.
  const ReentryCase cases[] = {
      {"closer faults during a fault", writeThroughNullPointer,
       [](bool) { writeThroughNullPointer(); }, 12, kSegmentationMessage},
      {"closer divides by zero during a fault", writeThroughNullPointer,
       [](bool) { divideIntegerByZero(); }, 12, kSegmentationMessage},
  };
  for (const ReentryCase& c : cases) expectFirstReportStands(c);
}

}  // namespace
}  // namespace quillon
