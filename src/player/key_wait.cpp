#include "player/key_wait.h"

#include "display/key_queue.h"

namespace quillon {

std::optional<std::string> waitForKey() {
  for (;;) {
    std::string key = pollKey();
    if (!key.empty()) return key;
    if (waitForKeyCode() == KeySupply::Ended) return std::nullopt;
  }
}

}  // namespace quillon
