#pragma once
// An ordinary user for a child process to become, for tests of what the
// player can do without privileges: the tests run as root, to whom every
// folder is searchable and every file readable.
#include <sys/types.h>

#include <optional>

namespace quillon {

struct UnprivilegedUser {
  uid_t uid;
  gid_t gid;
};

// The user "nobody", when this process runs as root and that user exists;
// nullopt otherwise (then no test can drop privileges and they skip).
std::optional<UnprivilegedUser> unprivilegedUser();

// In a child process: drops every group and becomes `user` for good.
// Returns false when the host refuses.
bool becomeUser(const UnprivilegedUser& user);

}  // namespace quillon
