// Windows has no fork, so runInChild starts this test program again, as
// GoogleTest's death tests do: the child runs only the current test, and
// that test's n-th call of runInChild runs the body where the parent's
// n-th call started the child. Until then the child's streams lead to NUL
// (its test framework's output included); the pipes the parent reads take
// over just before the body runs. Earlier calls in the child return an
// ending with status 0 and no output without running anything, so a body
// must not depend on what an earlier child did.
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"

namespace quillon {

namespace {

// The C runtime's _O_BINARY, from its <fcntl.h>, which shares
// its name with the POSIX header and so stays out of Windows files.
constexpr int kBinaryMode = 0x8000;

// Set in the child: which call runs the body, and the pipes to write to; and
// the temporary folders the parent had made, "|" between them.
constexpr const char* kChildCallVariable = "QUILLON_CHILD_CALL";
constexpr const char* kChildFoldersVariable = "QUILLON_CHILD_FOLDERS";
constexpr char kFolderSeparator = '|';
constexpr int kChildSetupFailed = 126;

struct ChildCall {
  unsigned call = 0;
  HANDLE out = nullptr;
  HANDLE err = nullptr;
};

std::string currentTestName() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return test == nullptr ? std::string()
                         : std::string(test->test_suite_name()) + "." + test->name();
}

// What the current test has done so far: its calls of runInChild and the
// temporary folders it made (or, in a child, was handed).
struct TestRecord {
  std::string test;
  unsigned calls = 0;
  std::vector<std::string> folders;
  std::size_t foldersReplayed = 0;
};

TestRecord& thisTest() {
  static TestRecord record;
  const std::string name = currentTestName();
  if (name != record.test) {
    record = TestRecord{};
    record.test = name;
  }
  return record;
}

// Counts the calls of the current test, from 1.
unsigned nextCallOfThisTest() { return ++thisTest().calls; }

bool childCall(ChildCall& call) {
  const char* text = std::getenv(kChildCallVariable);
  if (text == nullptr) return false;
  unsigned long long out = 0;
  unsigned long long err = 0;
  if (std::sscanf(text, "%u %llu %llu", &call.call, &out, &err) != 3) return false;
  call.out = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(out));
  call.err = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(err));
  return true;
}

[[noreturn]] void exitNow(int status) {
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(status));
  ::ExitProcess(static_cast<UINT>(status));
}

void pointStream(int descriptor, DWORD which, HANDLE pipe) {
  ::SetStdHandle(which, pipe);
  const int opened = ::_open_osfhandle(reinterpret_cast<intptr_t>(pipe), kBinaryMode);
  if (opened < 0 || ::_dup2(opened, descriptor) != 0) exitNow(kChildSetupFailed);
}

[[noreturn]] void runBodyHere(const std::function<void()>& body, const ChildCall& call) {
  std::fflush(nullptr);
  pointStream(1, STD_OUTPUT_HANDLE, call.out);
  pointStream(2, STD_ERROR_HANDLE, call.err);
  try {
    body();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "child body threw: %s\n", error.what());
    std::fflush(nullptr);
    exitNow(kChildBodyThrew);
  } catch (...) {
    std::fprintf(stderr, "child body threw\n");
    std::fflush(nullptr);
    exitNow(kChildBodyThrew);
  }
  std::fflush(nullptr);
  exitNow(0);
}

std::wstring programPath() {
  std::wstring path(32768, L'\0');
  const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  return path;
}

std::wstring wide(const std::string& text) {
  return std::wstring(text.begin(), text.end());  // test names are ASCII
}

void drain(HANDLE pipe, std::string& into) {
  char chunk[4096];
  DWORD got = 0;
  while (::ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0) into.append(chunk, got);
}

}  // namespace

void noteTemporaryDirectory(const std::filesystem::path& folder) {
  thisTest().folders.push_back(folder.string());
}

std::optional<std::filesystem::path> replayedTemporaryDirectory() {
  ChildCall call;
  if (!childCall(call)) return std::nullopt;
  const char* text = std::getenv(kChildFoldersVariable);
  TestRecord& record = thisTest();
  std::size_t start = 0;
  const std::string folders = text == nullptr ? "" : text;
  for (std::size_t index = 0; start < folders.size(); ++index) {
    const std::size_t end = folders.find(kFolderSeparator, start);
    if (index == record.foldersReplayed) {
      ++record.foldersReplayed;
      return std::filesystem::path(folders.substr(start, end - start));
    }
    start = end + 1;
  }
  return std::nullopt;  // made after the parent started this child
}

ChildResult runInChild(const std::function<void()>& body, std::chrono::milliseconds timeLimit) {
  ChildResult result;
  const unsigned call = nextCallOfThisTest();
  ChildCall inChild;
  if (childCall(inChild)) {
    if (inChild.call == call) runBodyHere(body, inChild);
    // An earlier call of the test, in the child: an ordinary ending, so that
    // the test's checks of it let the replay go on to the call that counts.
    result.exited = true;
    result.exitStatus = 0;
    return result;
  }

  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
  if (!::CreatePipe(&outRead, &outWrite, &inherited, 0) ||
      !::CreatePipe(&errRead, &errWrite, &inherited, 0)) {
    result.stderrBytes = "runInChild: no pipe";
    return result;
  }
  ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  const HANDLE nowhere =
      ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherited, OPEN_EXISTING, 0, nullptr);

  const std::string variable = std::to_string(call) + " " +
                               std::to_string(reinterpret_cast<uintptr_t>(outWrite)) + " " +
                               std::to_string(reinterpret_cast<uintptr_t>(errWrite));
  std::string folders;
  for (const std::string& folder : thisTest().folders) folders += folder + kFolderSeparator;
  ::SetEnvironmentVariableA(kChildCallVariable, variable.c_str());
  ::SetEnvironmentVariableA(kChildFoldersVariable, folders.c_str());
  std::wstring command = L"\"" + programPath() + L"\" --gtest_filter=" + wide(currentTestName());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nowhere;
  startup.hStdOutput = nowhere;
  startup.hStdError = nowhere;
  PROCESS_INFORMATION process{};
  std::fflush(nullptr);
  const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
  ::SetEnvironmentVariableA(kChildCallVariable, nullptr);
  ::SetEnvironmentVariableA(kChildFoldersVariable, nullptr);
  ::CloseHandle(outWrite);
  ::CloseHandle(errWrite);
  if (nowhere != INVALID_HANDLE_VALUE) ::CloseHandle(nowhere);
  if (!started) {
    ::CloseHandle(outRead);
    ::CloseHandle(errRead);
    result.stderrBytes = "runInChild: the test program could not be started again";
    return result;
  }
  ::CloseHandle(process.hThread);

  // Both streams are read while the child runs, so a child that writes more
  // than a pipe holds does not block.
  std::thread outReader(drain, outRead, std::ref(result.stdoutBytes));
  std::thread errReader(drain, errRead, std::ref(result.stderrBytes));
  const DWORD waited =
      ::WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeLimit.count()));
  if (waited == WAIT_TIMEOUT) {
    result.timedOut = true;
    ::TerminateProcess(process.hProcess, 1);
    ::WaitForSingleObject(process.hProcess, INFINITE);
  }
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hProcess);
  outReader.join();
  errReader.join();
  ::CloseHandle(outRead);
  ::CloseHandle(errRead);
  // A process on Windows always exits with a status, a 32-bit one.
  result.exited = !result.timedOut;
  result.exitStatus = static_cast<int>(status);
  return result;
}

}  // namespace quillon
