#include "support/real_faults.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillon::fault_test {

void expectEnded(const ChildResult& result, int status, const std::string& stderrBytes,
                 const std::string& what) {
  EXPECT_TRUE(result.exited) << what << ": " << ::testing::PrintToString(result);
  EXPECT_EQ(result.exitStatus, status) << what << ": " << ::testing::PrintToString(result);
  EXPECT_EQ(result.stderrBytes, stderrBytes) << what;
}

// The faults below are real: the processor traps, and the kernel sends the
// signal or Windows raises the structured exception. The undefined-behaviour
// checker is kept out of them, or it would
// report the fault itself instead of letting it happen.
__attribute__((noinline, no_sanitize("undefined"))) void writeThroughNullPointer() {
  volatile int* volatile pointer = nullptr;
  // NOLINTNEXTLINE(clang-analyzer-core.NullDereference): the fault under test
  *pointer = 1;
}

__attribute__((noinline, no_sanitize("undefined"))) void divideIntegerByZero() {
  volatile int dividend = 1;
  volatile int divisor = 0;
  // NOLINTNEXTLINE(clang-analyzer-core.DivideZero): the fault under test
  [[maybe_unused]] volatile int quotient = dividend / divisor;
}

namespace {

volatile bool gKeepRecursing = true;

// The flag and the use of the frame after the call keep the optimiser from
// turning the recursion into a loop.
[[gnu::noinline]] int recurseWithoutEnd(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (gKeepRecursing) return recurseWithoutEnd(depth + 1) + frame[0];
  return frame[0];
}

}  // namespace

void overflowTheStack() { [[maybe_unused]] volatile int sum = recurseWithoutEnd(0); }

void executeIllegalInstruction() { __builtin_trap(); }

void abortTheProcess() { std::abort(); }

}  // namespace quillon::fault_test
