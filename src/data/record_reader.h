#pragma once
// Record text reader: numbered file slots handing out comma- and
// line-separated fields as strings or 32-bit integers.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/host_file.h"

namespace quillon {

inline constexpr int32_t kFirstSlot = 1;
inline constexpr int32_t kLastSlot = 255;
inline constexpr std::size_t kMaxStringField = 4096;
inline constexpr std::size_t kMaxIntegerField = 67;

// Opens `path` on `slot`, a relative path beneath the story folder `root`.
// 0 on success; 2 (file not found) when the file cannot be opened for reading;
// 1 for a slot outside 1..255, a busy slot, or an unseekable file.
// `\` and `/` both separate directories.
int32_t openForInput(const StoryRoot& root, std::string_view path, int32_t slot);
// 0 for any slot 1..255, open or free; 1 outside that range.
int32_t closeSlot(int32_t slot);
// Next field of the slot; empty / 0 past the end or on a free slot.
std::string readString(int32_t slot);
int32_t readInteger(int32_t slot);
// Numeric value at the start of a short text (used on picture names).
double leadingNumber(std::string_view text);

// True when no field character remains on the slot: it is free, or its
// put-back store is empty and its stream is at the end after the text-mode
// translation. Trailing separators still count as fields to come.
bool slotAtEnd(int32_t slot);

// Where in the slot's file, in bytes from its start, the next field's
// reading begins (blanks the reader will skip included); 0 for a free slot.
uint64_t slotOffset(int32_t slot);

// Told after each field read on any slot, with the file offsets at which
// reading the field began and ended: from the blanks before it to after its
// separator. Lets tools point at the line and column of a field the player
// read; nullptr for none.
using FieldObserver = void (*)(void* context, int32_t slot, uint64_t start, uint64_t end);
void setFieldObserver(FieldObserver observer, void* context);

// Closes every open slot (the ending does this through a registered closer).
void closeAllSlots();

}  // namespace quillon
