#pragma once
// The path of the running executable, for the window title; each platform
// finds it its own way.
#include <string>

namespace quillon {

// The path of the running executable, or an empty string if it can't be had.
std::string executablePath();

}  // namespace quillon
