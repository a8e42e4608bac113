#pragma once
// The host's last steps of the ending: an unbuffered write of the message and
// an immediate exit, both async-signal-safe; and, for the player, a private
// copy of standard error that keeps what libraries print off the user's streams.
#include <cstddef>
#include <cstdint>

namespace quillon {

// Keeps the message stream for the ending alone: a close-on-exec copy of
// standard error takes the message, and standard output and standard error
// lead to /dev/null for the rest of the run, so nothing a library (or a helper
// program it starts) prints reaches the user. Call once at the program's
// start, before any thread exists. Without it the message goes to standard error.
void setStandardStreamsAside();

// Called first by every ending: from here on a broken pipe (a message stream
// whose reader is gone) fails the write instead of killing the process, so the
// exit status still carries the number.
void beginProcessEnding();

// Writes all of `bytes` to the message stream, going on after partial writes
// and interruptions. Gives up silently when the stream is missing or broken.
void writeToStandardError(const char* bytes, std::size_t length);

// Ends the process at once with `status`, without running exit handlers.
[[noreturn]] void exitProcessNow(int32_t status);

}  // namespace quillon
