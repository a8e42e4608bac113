/*
 * Both waits first take a key that is already queued, and sleep in waitForKeyCode only when none
 * is there, then look again after each wake.
 */
#include "player/key_wait.h"

#include <atomic>

#include "display/key_queue.h"

namespace quillon {
namespace {

constexpr int32_t kNoKey = 0;
std::atomic<bool> reentryRequested{false};

}  // namespace

std::optional<std::string> waitForKey() {
  for (;;) {
    std::string key = pollKey();
    if (!key.empty()) return key;
    if (waitForKeyCode() == KeySupply::Ended) return std::nullopt;
  }
}

void requestPageReentry() {
  reentryRequested.store(true);
  queueKeyCode(kNoKey);
}

PageKeyWait waitForPageKey() {
  for (;;) {
    // The request is checked before the keys, so a re-entry wins over keys already queued, and
    // exchange takes it, so one request gives one re-entry.
    if (reentryRequested.exchange(false)) return {PageKeyWait::End::Reentry, {}};
    std::string key = pollKey();
    if (!key.empty()) return {PageKeyWait::End::Key, std::move(key)};
    if (waitForKeyCode() == KeySupply::Ended) return {PageKeyWait::End::KeysRanOut, {}};
  }
}

}  // namespace quillon
