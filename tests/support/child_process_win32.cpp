// Windows has no fork, so runInChild starts this test program again, as
// GoogleTest's death tests do: the child runs only the current test, and
// that test's n-th call of runInChild runs the body where the parent's
// n-th call started the child. Until then the child's streams lead to NUL
// (its test framework's output included); the pipes the parent reads take
// over just before the body runs. Earlier calls in the child return an
// empty result without running anything, so a body must not depend on what
// an earlier child did.
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>

#include "support/child_process.h"

namespace quillon {

namespace {

// The C runtime's _O_BINARY, from its <fcntl.h>, which shares
// its name with the POSIX header and so stays out of Windows files.
constexpr int kBinaryMode = 0x8000;

// Set in the child: which call runs the body, and the pipes to write to.
constexpr const char* kChildCallVariable = "QUILLON_CHILD_CALL";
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

// Counts the calls of the current test, from 1.
unsigned nextCallOfThisTest() {
  static std::string test;
  static unsigned calls = 0;
  const std::string name = currentTestName();
  if (name != test) {
    test = name;
    calls = 0;
  }
  return ++calls;
}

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

ChildResult runInChild(const std::function<void()>& body, std::chrono::milliseconds timeLimit) {
  ChildResult result;
  const unsigned call = nextCallOfThisTest();
  ChildCall inChild;
  if (childCall(inChild)) {
    if (inChild.call == call) runBodyHere(body, inChild);
    return result;  // an earlier call of the test, in the child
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
  ::SetEnvironmentVariableA(kChildCallVariable, variable.c_str());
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
