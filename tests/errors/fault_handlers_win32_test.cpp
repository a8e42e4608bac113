// Windows: the C runtime's signals and real processor faults (structured
// exceptions that nothing handles) end the process with the signal table's
// number and message, on the main thread or any other.
#include <gtest/gtest.h>
#include <windows.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "errors/error_numbers.h"
#include "errors/fault_handlers.h"
#include "errors/runtime_error.h"
#include "support/child_process.h"
#include "support/real_faults.h"
#include "support/test_host.h"

namespace quillon {
namespace {

using namespace fault_test;

struct FaultCase {
  const char* what;
  void (*fault)();
  int exitStatus;
  const char* stderrBytes;
  // Wine (8) runs out of stack while it dispatches a stack overflow and
  // ends the process with status 1 before any handler runs; Windows runs the
  // handler on the reserve that SetThreadStackGuarantee keeps.
  bool beyondWine = false;
};

bool underWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool runsHere(const FaultCase& c) {
  if (!c.beyondWine || !underWine()) return true;
  std::printf("[  SKIPPED ] %s: beyond Wine\n", c.what);
  return false;
}

const FaultCase kFaultCases[] = {
    {"write through a null pointer", writeThroughNullPointer, 12, kSegmentationMessage},
    {"stack overflow on the guard page", overflowTheStack, 12, kSegmentationMessage, true},
    {"integer division by zero", divideIntegerByZero, 11, kFloatingPointMessage},
    {"illegal instruction", executeIllegalInstruction, 10, kIllegalInstructionMessage},
    {"abort", abortTheProcess, 14, kAbnormalTerminationMessage},
};

TEST(FaultHandlersWin32, RealFaultsOnTheMainThreadEndWithTheSignalNumber) {
  for (const FaultCase& c : kFaultCases) {
    if (!runsHere(c)) continue;
    const ChildResult result = runInChild([&] {
      installFaultHandlers();
      c.fault();
    });
    expectEnded(result, c.exitStatus, c.stderrBytes, c.what);
  }
}

// The presenter is such a thread: its fault must end the process at once,
// while the main thread is still blocked waiting for it.
TEST(FaultHandlersWin32, RealFaultsOnASecondThreadEndTheProcessWithoutWaiting) {
  for (const FaultCase& c : kFaultCases) {
    if (!runsHere(c)) continue;
    const ChildResult result = runInChild([&] {
      installFaultHandlers();
      std::thread worker([&] {
        prepareThreadForFaults();
        c.fault();
      });
      worker.join();
      writeUnbuffered(StandardStream::Error, "main thread went on\n");
    });
    expectEnded(result, c.exitStatus, c.stderrBytes, c.what);
  }
}

struct SignalCase {
  int signal;
  int32_t number;
  const char* stderrBytes;
};

TEST(FaultHandlersWin32, EachRaisedSignalEndsWithItsNumberAndMessage) {
  const SignalCase cases[] = {
      {SIGINT, 9, kInterruptedMessage},    {SIGILL, 10, kIllegalInstructionMessage},
      {SIGFPE, 11, kFloatingPointMessage}, {SIGSEGV, 12, kSegmentationMessage},
      {SIGTERM, 13, kTerminationMessage},  {SIGABRT, 14, kAbnormalTerminationMessage},
  };
  for (const SignalCase& c : cases) {
    const ChildResult result = runInChild([&] {
      installFaultHandlers();
      std::raise(c.signal);
      writeUnbuffered(StandardStream::Error, "handler returned\n");
    });
    expectEnded(result, c.number, c.stderrBytes, std::to_string(c.signal));
  }
}

// A fault closes the display like a runtime error does, but tells the
// closers that only the work a signal handler may do is allowed.
TEST(FaultHandlersWin32, ClosersRunInOrderAndKnowTheyAreInAHandler) {
  const ChildResult result = runInChild([] {
    registerCloser(CloserStage::Display, [](bool inSignalHandler) {
      writeUnbuffered(StandardStream::Error,
                      inSignalHandler ? "display closed in handler\n" : "display closed\n");
    });
    registerCloser(CloserStage::Files, [](bool inSignalHandler) {
      writeUnbuffered(StandardStream::Error,
                      inSignalHandler ? "files closed in handler\n" : "files closed\n");
    });
    installFaultHandlers();
    writeThroughNullPointer();
  });
  expectEnded(
      result, 12,
      std::string("display closed in handler\nfiles closed in handler\n") + kSegmentationMessage,
      "closers");
}

// A structured exception that is no processor fault keeps Windows' default
// ending: no message and the exception's own code as the status.
TEST(FaultHandlersWin32, OtherExceptionsKeepTheDefaultEnding) {
  constexpr DWORD kOwnException = 0xE0000001;
  const ChildResult result = runInChild([] {
    installFaultHandlers();
    ::RaiseException(kOwnException, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  });
  EXPECT_EQ(static_cast<DWORD>(result.exitStatus), kOwnException)
      << ::testing::PrintToString(result);
  EXPECT_EQ(result.stderrBytes.find("Aborting"), std::string::npos) << result.stderrBytes;
}

}  // namespace
}  // namespace quillon
