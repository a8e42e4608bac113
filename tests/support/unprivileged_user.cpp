// Becoming "nobody" in a child process.
#include "support/unprivileged_user.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace quillon {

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

}  // namespace quillon
