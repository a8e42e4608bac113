#pragma once
// Letter case: the one rule behind names matched in any case (file names,
// number text, key names) and behind a letter key's other case.
#include <cstdint>
#include <string_view>

namespace quillon {

// A to Z become a to z; every other byte stays.
char foldAsciiCase(char c);
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b);

// The other case of an ASCII letter; every other value stays. ASCII is the
// same in Unicode and code page 437, so it serves both.
uint32_t swapAsciiLetterCase(uint32_t character);
// The other case of a letter of code page 437: ASCII and the accented
// letters that have both cases there.
uint32_t swapCp437LetterCase(uint32_t character);

}  // namespace quillon
