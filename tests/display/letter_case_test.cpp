// Letter case: file names, number text and key names match in any ASCII
// case, and a letter key's other case counts as the same key.
#include "display/letter_case.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace quillon {
namespace {

TEST(LetterCase, MatchesNamesInAnyAsciiCaseOnly) {
  struct Case {
    std::string_view a;
    std::string_view b;
    bool equal;
  };
  const Case cases[] = {
      {"bkgd2424.VIS", "BKGD2424.vis", true},
      {"Esc", "esc", true},
      {"", "", true},
      {"ab", "abc", false},
      // The letters next to the alphabet in ASCII are no letters.
      {"@[", "`{", false},
      // Bytes above ASCII are compared as they are, accented letters too.
      {"\x82", "\x90", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(equalIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " ~ " << c.b;
  }
}

TEST(LetterCase, SwapsLettersOfAsciiAndOfCodePage437) {
  struct Case {
    uint32_t character;
    uint32_t ascii;  // swapAsciiLetterCase
    uint32_t cp437;  // swapCp437LetterCase
  };
  const Case cases[] = {
      {'a', 'A', 'A'},
      {'Z', 'z', 'z'},
      {'@', '@', '@'},
      {'`', '`', '`'},
      {'5', '5', '5'},
      {129, 129, 154},  // u diaeresis: a letter of code page 437 only
      {165, 165, 164},  // N tilde
      // A Unicode character is no code page 437 byte: only ASCII swaps.
      {0xE4, 0xE4, 0xE4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(swapAsciiLetterCase(c.character), c.ascii) << c.character;
    EXPECT_EQ(swapCp437LetterCase(c.character), c.cp437) << c.character;
  }
}

}  // namespace
}  // namespace quillon
