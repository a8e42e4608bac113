#pragma once
// An ordinary user for a child process to become, for tests of what the
// player can do without privileges: the tests run as root, to whom every
// folder is searchable and every file readable.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace quillon {

struct UnprivilegedUser {
  std::uint32_t uid;  // the host's user and group ids
  std::uint32_t gid;
};

// The user "nobody", when this process runs as root and that user exists;
// nullopt otherwise (then no test can drop privileges and they skip).
std::optional<UnprivilegedUser> unprivilegedUser();

// In a child process: drops every group and becomes `user` for good.
// Returns false when the host refuses.
bool becomeUser(const UnprivilegedUser& user);

// Whether this process may search `folder` (look names up in it): after
// becomeUser, a folder only root may search must say no.
bool maySearch(const std::filesystem::path& folder);

}  // namespace quillon
