#pragma once
// Waiting for a key without spinning.
#include <optional>
#include <string>

namespace quillon {

// The next non-empty key string. Sleeps while nothing is queued instead of
// polling in a loop, so a waiting player uses no processor time. Nothing when
// the keys ran out: a script of keys has ended and no key will come.
std::optional<std::string> waitForKey();

}  // namespace quillon
