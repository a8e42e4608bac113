#pragma once
// Key codes between the front end and pollKey: a 16-slot ring holding at
// most 15 codes; the oldest is dropped when full.
#include <cstdint>
#include <string>

namespace quillon {

inline constexpr int32_t kKeyQueueSlots = 16;

// One-byte key codes that have a meaning of their own: the key wait acts on
// Escape, Tab and Backspace; the others are named where keys are written.
inline constexpr int32_t kBackspaceKeyCode = 8;
inline constexpr int32_t kTabKeyCode = 9;
inline constexpr int32_t kEnterKeyCode = 13;
inline constexpr int32_t kEscapeKeyCode = 27;
inline constexpr int32_t kSpaceKeyCode = 32;

inline constexpr int32_t kExtendedKeyPrefix = 255;
// Extended key code for IBM PC extended code `code`: 255 + 256 * code.
constexpr int32_t extendedKeyCode(int32_t code) { return kExtendedKeyPrefix + 256 * code; }
inline constexpr int32_t kCloseKeyCode = extendedKeyCode(107);

// Key string of a code: empty for 0, one byte up to 255, 255 + code otherwise.
std::string keyStringFromCode(int32_t code);

// Queues a code (front end side). Takes displayMutex() itself; use the
// Locked variant from code that already holds it.
void queueKeyCode(int32_t code);
void queueKeyCodeLocked(int32_t code);

// Takes the oldest code as a key string; never waits.
std::string pollKey();

// Whether keys may still come. A keyboard never runs out; a script of keys
// does, and its idle hook then says so.
enum class KeySupply { Continues, Ended };

// Sleeps, using no CPU, until the queue holds a code (pollKey then takes it),
// and returns KeySupply::Continues. Before sleeping it calls the idle hook,
// through which a scripted front end feeds its next keys, and asks the
// presenter to show what was drawn at once. When the hook reports
// KeySupply::Ended and the queue is still empty, no key will ever come: it
// returns KeySupply::Ended at once instead of sleeping.
[[nodiscard]] KeySupply waitForKeyCode();
using KeyIdleHook = KeySupply (*)(void* context);
void setKeyIdleHook(KeyIdleHook hook, void* context);

// Empties the queue; for tests that reuse one process.
void clearKeyQueue();

}  // namespace quillon
