// POSIX: becoming "nobody" in a child process.
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <type_traits>

#include "support/unprivileged_user.h"

namespace quillon {

// The ids are kept exactly as the host has them.
static_assert(std::is_same_v<uid_t, decltype(UnprivilegedUser::uid)>);
static_assert(std::is_same_v<gid_t, decltype(UnprivilegedUser::gid)>);

std::optional<UnprivilegedUser> unprivilegedUser() {
  if (geteuid() != 0) return std::nullopt;
  const passwd* entry = getpwnam("nobody");
  if (entry == nullptr || entry->pw_uid == 0) return std::nullopt;
  return UnprivilegedUser{entry->pw_uid, entry->pw_gid};
}

bool becomeUser(const UnprivilegedUser& user) {
  // Groups first: once the user is changed, they can no longer be.
  return setgroups(0, nullptr) == 0 && setgid(user.gid) == 0 && setuid(user.uid) == 0 &&
         getuid() == user.uid && geteuid() == user.uid;
}

bool maySearch(const std::filesystem::path& folder) { return access(folder.c_str(), X_OK) == 0; }

}  // namespace quillon
