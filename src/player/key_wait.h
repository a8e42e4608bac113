#pragma once
// Waiting for a key without spinning.
#include <optional>
#include <string>

namespace quillon {

// The next non-empty key string. Sleeps while nothing is queued instead of
// polling in a loop, so a waiting player uses no processor time. Nothing when
// the keys ran out: a script of keys has ended and no key will come.
std::optional<std::string> waitForKey();

// Asks the page cycle, from any thread, to enter the page shown again, as a
// choice leading to it would: the author's preview does so when a page or
// picture file changed. Wakes the key wait with the code 0, which is no key.
void requestPageReentry();

// The key wait of the page cycle: waitForKey, which also ends when a
// re-entry was requested (the request is then taken).
struct PageKeyWait {
  enum class End { Key, KeysRanOut, Reentry } end = End::Key;
  std::string key;
};
PageKeyWait waitForPageKey();

}  // namespace quillon
