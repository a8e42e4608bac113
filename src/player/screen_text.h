#pragma once
// The texts of the story screen that follow a rule: the centring column and
// the percentage label.
#include <cstddef>
#include <cstdint>
#include <string>

namespace quillon {

// Column at which a string of `length` characters is centred:
// (40 - length) * 0.5 + 1 rounded to nearest, ties to even.
int32_t centringColumn(std::size_t length);
// "8.199999999999999%" and the like, from PC and MP.
std::string percentageLabel(int32_t PC, int32_t MP);

}  // namespace quillon
