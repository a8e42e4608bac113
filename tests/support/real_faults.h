#pragma once
// Real faults for the fault-handling tests of every platform, and what the
// ending they lead to writes: the processor traps (or the C library aborts),
// and the platform turns it into a signal or an exception.
#include <string>

#include "support/child_process.h"

namespace quillon::fault_test {

constexpr const char* kInterruptedMessage =
    "\nAborting due to runtime error 9 (\"interrupted\" signal) in Quillon::()\n\n";
constexpr const char* kIllegalInstructionMessage =
    "\nAborting due to runtime error 10 (\"illegal instruction\" signal) in Quillon::()\n\n";
constexpr const char* kFloatingPointMessage =
    "\nAborting due to runtime error 11 (\"floating point error\" signal) in Quillon::()\n\n";
constexpr const char* kSegmentationMessage =
    "\nAborting due to runtime error 12 (\"segmentation violation\" signal) in Quillon::()\n\n";
constexpr const char* kTerminationMessage =
    "\nAborting due to runtime error 13 (\"termination request\" signal) in Quillon::()\n\n";
constexpr const char* kAbnormalTerminationMessage =
    "\nAborting due to runtime error 14 (\"abnormal termination\" signal) in Quillon::()\n\n";

// The child ended normally with `status` and wrote exactly `stderrBytes`.
void expectEnded(const ChildResult& result, int status, const std::string& stderrBytes,
                 const std::string& what);

void writeThroughNullPointer();
void divideIntegerByZero();
void overflowTheStack();
void executeIllegalInstruction();
void abortTheProcess();

}  // namespace quillon::fault_test
