// Letter case of ASCII and of code page 437.
#include "display/letter_case.h"

#include <array>

namespace quillon {
namespace {

constexpr uint32_t kCaseDistance = 'a' - 'A';

// Upper and lower case letter pairs of code page 437 beyond ASCII.
struct CasePair {
  uint32_t upper;
  uint32_t lower;
};
constexpr std::array<CasePair, 8> kCp437CasePairs{{
    {128, 135},  // C cedilla
    {154, 129},  // u diaeresis
    {144, 130},  // e acute
    {142, 132},  // a diaeresis
    {143, 134},  // a ring
    {146, 145},  // ae
    {153, 148},  // o diaeresis
    {165, 164},  // n tilde
}};

}  // namespace

char foldAsciiCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (foldAsciiCase(a[i]) != foldAsciiCase(b[i])) return false;
  }
  return true;
}

uint32_t swapAsciiLetterCase(uint32_t character) {
  if (character >= 'A' && character <= 'Z') return character + kCaseDistance;
  if (character >= 'a' && character <= 'z') return character - kCaseDistance;
  return character;
}

uint32_t swapCp437LetterCase(uint32_t character) {
  for (const CasePair& pair : kCp437CasePairs) {
    if (character == pair.upper) return pair.lower;
    if (character == pair.lower) return pair.upper;
  }
  return swapAsciiLetterCase(character);
}

}  // namespace quillon
