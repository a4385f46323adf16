#pragma once
// The test process as the unprivileged user nobody for a while, so that the
// permissions of files and folders count (root may write anything). Root
// stays the saved user, to come back to. Outside root nothing changes and
// Active() is false: such a test skips. Whatever the process opens meanwhile
// must be open to everyone.

#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>

namespace vantrel::fixtures {

inline constexpr uid_t kNobodyUser = 65534;
inline constexpr gid_t kNobodyGroup = 65534;

class AsNobody {
 public:
  AsNobody() {
    if (::geteuid() != 0) return;
    active_ = ::setresgid(kNobodyGroup, kNobodyGroup, 0) == 0 && ::setresuid(kNobodyUser, kNobodyUser, 0) == 0;
  }
  ~AsNobody() {
    if (!active_) return;
    // The rest of the tests need root back.
    if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0) std::abort();
  }
  AsNobody(const AsNobody&) = delete;
  AsNobody& operator=(const AsNobody&) = delete;

  bool Active() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace vantrel::fixtures
