// Windows: the tests have no second user to become, so the tests that need
// one skip.
#include "support/unprivileged_user.h"

namespace quillon {

std::optional<UnprivilegedUser> unprivilegedUser() { return std::nullopt; }

bool becomeUser(const UnprivilegedUser&) { return false; }

bool maySearch(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder, error);
}

}  // namespace quillon
