// runtimeError, endProgram and checkIndex end real child processes; the exit
// status and the exact standard-error bytes are what a user sees.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "errors/error_numbers.h"
#include "errors/runtime_error.h"
#include "support/child_process.h"
#include "support/test_host.h"

namespace quillon {
namespace {

// Closer markers and the ending message then appear in exactly the order they were written, which
// the byte-for-byte comparisons below depend on.
void writeMarker(const char* text) {
  // Unbuffered, as a closer may run inside a signal handler.
  writeUnbuffered(StandardStream::Error, text);
}

// The child must have exited rather than been killed, with this status and exactly these
// standard-error bytes; standard output is left to each caller. what labels the failures, and the
// whole ChildResult is printed when an exit check fails.
void expectEnded(const ChildResult& result, int status, const std::string& stderrBytes,
                 const char* what) {
  EXPECT_TRUE(result.exited) << what << ": " << ::testing::PrintToString(result);
  EXPECT_EQ(result.exitStatus, status) << what << ": " << ::testing::PrintToString(result);
  EXPECT_EQ(result.stderrBytes, stderrBytes) << what;
}

// Covers the message's variants. Known numbers (1, 2, 4) get their name in parentheses, others
// (18, -1, 300) get none, and location 0 replaces "at line N of" with "in".
struct RuntimeErrorCase {
  const char* what;
  int32_t number;
  int32_t location;
  const char* stderrBytes;
};

// The exit status is the error number, as far as the host keeps it (POSIX
// keeps the low 8 bits, so -1 exits with 255 and 300 with 44).
const RuntimeErrorCase kRuntimeErrorCases[] = {
    {"missing background picture", 2, 32,
     "\nAborting due to runtime error 2 (file not found) at line 32 of Quillon::()\n\n"},
    {"display cannot be opened", 1, 1,
     "\nAborting due to runtime error 1 (illegal function call) at line 1 of Quillon::()\n\n"},
    {"number outside the table", 18, 5,
     "\nAborting due to runtime error 18 at line 5 of Quillon::()\n\n"},
    {"negative number", -1, 3, "\nAborting due to runtime error -1 at line 3 of Quillon::()\n\n"},
    {"number above 255", 300, 4,
     "\nAborting due to runtime error 300 at line 4 of Quillon::()\n\n"},
    {"no location", 4, 0, "\nAborting due to runtime error 4 (out of memory) in Quillon::()\n\n"},
};

TEST(RuntimeError, ExitsWithTheNumberAndWritesTheMessage) {
  for (const RuntimeErrorCase& c : kRuntimeErrorCases) {
    const ChildResult result = runInChild([&] { runtimeError(c.number, c.location); });
    expectEnded(result, hostExitStatus(c.number), c.stderrBytes, c.what);
    // Nothing reaches standard output, not even a newline.
    EXPECT_EQ(result.stdoutBytes, "") << c.what;
  }
}

TEST(RuntimeError, NamesTheModuleAndFunctionThatAreSet) {
  const ChildResult result = runInChild([] {
    // Both names last until the ending and replace the defaults in the message: "Other::draw()"
    // instead of "Quillon::()".
    setModuleName("Other");
    setFunctionName("draw");
    runtimeError(kFileNotFound, 9);
  });
  expectEnded(result, 2,
              "\nAborting due to runtime error 2 (file not found) at line 9 of Other::draw()\n\n",
              "names set");
}

TEST(RuntimeError, RecordsTheNumberAsTheCurrentError) {
  const ChildResult result = runInChild([] {
    // The closer runs during the ending, so the number must already be recorded when closers
    // start, not only when the message is written.
    registerCloser(CloserStage::Display, [](bool) {
      writeMarker(currentErrorNumber() == kOutOfMemory ? "current 4\n" : "current other\n");
    });
    runtimeError(kOutOfMemory, 7);
  });
  expectEnded(result, 4,
              "current 4\n\nAborting due to runtime error 4 (out of memory) at line 7 of "
              "Quillon::()\n\n",
              "current number");
}

// The display must be gone and the files closed before the message appears,
// and both closers are told they are not in a signal handler.
TEST(RuntimeError, ClosesTheDisplayThenTheFilesThenWritesTheMessage) {
  const ChildResult result = runInChild([] {
    // Files is registered before Display, yet Display's marker comes first: closers run in stage
    // order, not in registration order.
    registerCloser(CloserStage::Files, [](bool inSignalHandler) {
      writeMarker(inSignalHandler ? "files closed in handler\n" : "files closed\n");
    });
    registerCloser(CloserStage::Display, [](bool inSignalHandler) {
      writeMarker(inSignalHandler ? "display closed in handler\n" : "display closed\n");
    });
    // Both closers must be told false, since runtimeError is an ordinary call and not a signal.
    runtimeError(kFileNotFound, 32);
  });
  expectEnded(result, 2,
              "display closed\nfiles closed\n"
              "\nAborting due to runtime error 2 (file not found) at line 32 of Quillon::()\n\n",
              "closers");
}

// What the program printed through stdio before the failure is not lost, and
// it comes before the message.
TEST(RuntimeError, FlushesBufferedOutputBeforeTheMessage) {
  const ChildResult result = runInChild([] {
    // Neither write is flushed, and "page text" has no newline, so it would stay in stdout's pipe
    // buffer unless the ending flushes before exiting.
    std::fputs("page text", stdout);
    std::fputs("earlier warning\n", stderr);
    runtimeError(kOutOfBounds, 62);
  });
  // "earlier warning" comes before the message's leading newline, so stdio is flushed before the
  // message is written.
  expectEnded(result, 6,
              "earlier warning\n\nAborting due to runtime error 6 (out of bounds array access) "
              "at line 62 of Quillon::()\n\n",
              "flush");
  EXPECT_EQ(result.stdoutBytes, "page text");
}

// A display closer that itself starts a second ending, with the status and bytes of the first
// ending, which must survive it.
struct ReentryCase {
  const char* what;
  Closer displayCloser;
  int exitStatus;
  const char* stderrBytes;
};

// A second ending that starts inside the first (a closer that fails) must
// neither loop nor print a second message: the first report stands.
const ReentryCase kReentryCases[] = {
    {"closer raises another runtime error", [](bool) { runtimeError(kOutOfMemory, 7); }, 2,
     "\nAborting due to runtime error 2 (file not found) at line 32 of Quillon::()\n\n"},
    {"closer ends the program", [](bool) { endProgram(0); }, 2,
     "\nAborting due to runtime error 2 (file not found) at line 32 of Quillon::()\n\n"},
};

TEST(RuntimeError, ASecondEndingInsideTheFirstKeepsTheFirstReport) {
  for (const ReentryCase& c : kReentryCases) {
    const ChildResult result = runInChild([&] {
      registerCloser(CloserStage::Display, c.displayCloser);
      // "files closed" is missing from the expected bytes. Once the display closer starts a second
      // ending, the remaining closer does not run, whether that ending is a runtimeError or an
      // endProgram(0).
      registerCloser(CloserStage::Files, [](bool) { writeMarker("files closed\n"); });
      runtimeError(kFileNotFound, 32);
    });
    expectEnded(result, c.exitStatus, c.stderrBytes, c.what);
  }
}

TEST(EndProgram, ExitsWithTheStatusAndWritesNothing) {
  // 263 and -1 do not fit in one byte, so hostExitStatus maps them: on POSIX 263 exits with 7 and
  // -1 with 255. No message is written for any status, zero or not.
  for (const int32_t status : {0, 3, 263, -1}) {
    const ChildResult result = runInChild([&] { endProgram(status); });
    expectEnded(result, hostExitStatus(status), "", std::to_string(status).c_str());
  }
}

TEST(EndProgram, RunsTheClosersInOrder) {
  const ChildResult result = runInChild([] {
    registerCloser(CloserStage::Display, [](bool) { writeMarker("display closed\n"); });
    registerCloser(CloserStage::Files, [](bool) { writeMarker("files closed\n"); });
    std::fputs("last page", stdout);
    endProgram(0);
  });
  // Same closers in the same order as runtimeError, and stdout is flushed, but no message is
  // added.
  expectEnded(result, 0, "display closed\nfiles closed\n", "closers");
  EXPECT_EQ(result.stdoutBytes, "last page");
}

struct IndexCase {
  int32_t index;
  int32_t lower;
  int32_t upper;
};

TEST(CheckIndex, ReturnsAndClearsTheErrorWithinTheBounds) {
  // Both bounds are inclusive, even for the one-value range -5..-5 and the full int32 range, where
  // upper minus lower would not fit in int32.
  for (const IndexCase& c :
       {IndexCase{0, 0, 1000}, IndexCase{1000, 0, 1000}, IndexCase{500, 0, 1000},
        IndexCase{-5, -5, -5}, IndexCase{INT32_MIN, INT32_MIN, INT32_MAX},
        IndexCase{INT32_MAX, INT32_MIN, INT32_MAX}}) {
    // The error is set to kFileNotFound first, so only a check that clears it to kNoError passes;
    // a checkIndex that merely returned would leave 2.
    setErrorNumber(kFileNotFound);
    checkIndex(c.index, c.lower, c.upper, 62);
    EXPECT_EQ(currentErrorNumber(), kNoError) << c.index << " in " << c.lower << ".." << c.upper;
  }
}

struct OutOfBoundsCase {
  IndexCase index;
  int32_t location;
  const char* stderrBytes;
};

TEST(CheckIndex, EndsWithNumber6OutsideTheBounds) {
  // INT32_MIN below and INT32_MAX above the range must also fail without wrapping. Location 0
  // drops "at line" here just as it does in runtimeError.
  const OutOfBoundsCase cases[] = {
      {{1001, 0, 1000},
       62,
       "\nAborting due to runtime error 6 (out of bounds array access) at line 62 of "
       "Quillon::()\n\n"},
      {{-1, 0, 1000},
       62,
       "\nAborting due to runtime error 6 (out of bounds array access) at line 62 of "
       "Quillon::()\n\n"},
      {{INT32_MIN, 0, 1000},
       14,
       "\nAborting due to runtime error 6 (out of bounds array access) at line 14 of "
       "Quillon::()\n\n"},
      {{INT32_MAX, 0, 1000},
       0,
       "\nAborting due to runtime error 6 (out of bounds array access) in Quillon::()\n\n"},
  };
  for (const OutOfBoundsCase& c : cases) {
    const ChildResult result =
        runInChild([&] { checkIndex(c.index.index, c.index.lower, c.index.upper, c.location); });
    expectEnded(result, 6, c.stderrBytes, std::to_string(c.index.index).c_str());
  }
}

}  // namespace
}  // namespace quillon
