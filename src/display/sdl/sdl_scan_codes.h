#pragma once
// SDL scan codes (USB usage ids) to the PC set 1 scan codes the key
// translation is keyed by.
#include <SDL.h>

#include <cstdint>

namespace quillon {

struct PcScanCode {
  int32_t code = 0;       // 0 for keys without a set 1 code
  bool extended = false;  // the key sends the E0 prefix
  bool operator==(const PcScanCode&) const = default;
};

PcScanCode pcScanCodeFromSdl(SDL_Scancode scancode);

}  // namespace quillon
