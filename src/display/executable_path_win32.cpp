// The running executable's path, from the module of the process, in UTF-8.
#include <windows.h>

#include <vector>

#include "display/window_title.h"

namespace quillon {

std::string executablePath() {
  // Longer paths are cut here; the title only looks at the first characters.
  constexpr DWORD kLongestPath = 32768;
  std::vector<wchar_t> wide(kLongestPath);
  const DWORD length = ::GetModuleFileNameW(nullptr, wide.data(), kLongestPath);
  if (length == 0 || length >= kLongestPath) return {};
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(length),
                                          nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string path(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(length), path.data(), bytes,
                        nullptr, nullptr);
  return path;
}

}  // namespace quillon
