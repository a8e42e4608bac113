#pragma once
// The error table and the abort message, composed without allocating so that
// a signal handler can use it.
#include <cstddef>
#include <cstdint>

namespace quillon {

inline constexpr std::size_t kMessageBufferSize = 1024;

// Text of row `number` of the error table, or nullptr outside 0..17.
const char* errorText(int32_t number);

// Composes the abort message into `buffer` (NUL-terminated, at most size-1
// characters) and returns its length. Async-signal-safe.
// `module` or `function` may be nullptr (not set).
std::size_t composeAbortMessage(int32_t number, int32_t location, const char* module,
                                const char* function, char* buffer, std::size_t size);

}  // namespace quillon
