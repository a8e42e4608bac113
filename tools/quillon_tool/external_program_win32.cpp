// Windows: programs are found as NAME.exe in PATH's folders (";" between
// them) and run with pipes for their standard streams.
#include <windows.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "quillon_tool/external_program.h"

namespace quillon::tool {
namespace {

// For example "game" becomes "game.exe"; the comparison is case-sensitive and needs more than four
// characters.
std::string withExtension(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0 ? name : name + ".exe";
}

// One argument as CommandLineToArgvW reads it back.
std::string quotedArgument(const std::string& argument) {
  // An empty argument is still quoted, as "", so the program sees it as an argument.
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string quoted = "\"";
  // Backslashes are held back until the next character decides: before a quote they are doubled
  // plus one to escape it, elsewhere they stay as they are; a\"b becomes "a\\\"b".
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

// Stops when ReadFile fails or reads nothing, which happens once every write end of the pipe is
// closed.
void drain(HANDLE pipe, std::string* into) {
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
    into->append(buffer, got);
}

}  // namespace

// A folder named NAME.exe does not count; without PATH nothing is found, and the current folder is
// not searched.
bool programInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::istringstream folders(path);
  std::string folder;
  while (std::getline(folders, folder, ';')) {
    if (folder.empty()) continue;
    const std::string candidate = folder + "\\" + withExtension(name);
    const DWORD attributes = ::GetFileAttributesA(candidate.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return true;
    }
  }
  return false;
}

ProgramResult runProgram(const std::vector<std::string>& arguments, const std::string& input) {
  ProgramResult result;
  if (arguments.empty()) return result;
  // Inheritable pipes, so the child can receive its ends through STARTUPINFO.
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr,
         errRead = nullptr, errWrite = nullptr;
  // On each failed pipe the ends made so far are closed and the untouched result is returned.
  if (!::CreatePipe(&inRead, &inWrite, &inherited, 0)) return result;
  if (!::CreatePipe(&outRead, &outWrite, &inherited, 0)) {
    ::CloseHandle(inRead);
    ::CloseHandle(inWrite);
    return result;
  }
  if (!::CreatePipe(&errRead, &errWrite, &inherited, 0)) {
    for (HANDLE h : {inRead, inWrite, outRead, outWrite}) ::CloseHandle(h);
    return result;
  }
  // The tool's own ends stay in the tool.
  for (HANDLE h : {inWrite, outRead, errRead}) ::SetHandleInformation(h, HANDLE_FLAG_INHERIT, 0);
  // With no application name given, CreateProcessA finds the program from this first, quoted word.
  std::string command = quotedArgument(withExtension(arguments[0]));
  for (std::size_t i = 1; i < arguments.size(); ++i) command += " " + quotedArgument(arguments[i]);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inRead;
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  PROCESS_INFORMATION process{};
  // CreateProcessA needs a writable command buffer; inheriting handles hands the child its three
  // pipe ends.
  const BOOL started = ::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
  // The tool must drop the child's ends, or the readers would never see end of file while the tool
  // still held a write end.
  for (HANDLE h : {inRead, outWrite, errWrite}) ::CloseHandle(h);
  if (!started) {
    for (HANDLE h : {inWrite, outRead, errRead}) ::CloseHandle(h);
    return result;
  }
  ::CloseHandle(process.hThread);
  result.started = true;
  // Output is read while the input is written, so neither side waits on a
  // full pipe.
  std::thread outReader(drain, outRead, &result.output);
  std::thread errReader(drain, errRead, &result.errors);
  DWORD written = 0;
  std::size_t sent = 0;
  // WriteFile may take only part of the input, so writing resumes at sent; if the child stops
  // reading, the write fails and the rest is dropped.
  while (sent < input.size() &&
         ::WriteFile(inWrite, input.data() + sent, static_cast<DWORD>(input.size() - sent),
                     &written, nullptr) &&
         written > 0) {
    sent += written;
  }
  ::CloseHandle(inWrite);
  // Both readers finish before waiting on the process, so a child blocked on a full output pipe
  // cannot stall the wait.
  outReader.join();
  errReader.join();
  ::CloseHandle(outRead);
  ::CloseHandle(errRead);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  // Stays 0 if GetExitCodeProcess fails.
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hProcess);
  result.exitStatus = static_cast<int>(status);
  return result;
}

}  // namespace quillon::tool
