#pragma once
// What the tests ask of the host beyond standard C++: a FIFO in a story
// folder, the exit statuses it keeps, a change to a child's environment, and the unbuffered writes
// of a closer on the signal path. A port supplies these in a file of its own.
#include <cstdint>
#include <filesystem>

namespace quillon {

// Makes a FIFO (a named pipe) at `path`, readable and writable by its owner.
// False when the host refuses or has none.
bool makeFifo(const std::filesystem::path& path);

// Makes a symbolic link at `at` to `target`, as written. False when the host
// refuses or has none (Windows without the privilege or developer mode).
bool makeSymbolicLink(const std::filesystem::path& target, const std::filesystem::path& at);

// The exit status a parent sees for a process that exited with `status`:
// POSIX keeps its low 8 bits (-1 gives 255, 263 gives 7), Windows all 32.
int hostExitStatus(int32_t status);

// Sets an environment variable of this process, replacing its value.
void setEnvironmentVariable(const char* name, const char* value);

enum class StandardStream { Output, Error };

// One unbuffered write of `text` to the stream, as a closer that may run
// inside a signal handler makes it: async-signal-safe, whatever the host
// reports is ignored.
void writeUnbuffered(StandardStream stream, const char* text);

}  // namespace quillon
