#pragma once
// File systems of the test's own: a tmpfs mounted on a folder in a mount
// namespace of the calling thread's own (the test's main thread), with every
// mount private to it, so that no other process sees it and it goes with the
// process. Needs root (or the right to mount); false where it cannot be made.

#include <sched.h>
#include <sys/mount.h>

#include <string>

namespace vantrel::fixtures {

inline bool MountOwnTmpfs(const std::string& folder, const std::string& options) {
  if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return ::mount("vantrel-test", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

}  // namespace vantrel::fixtures
