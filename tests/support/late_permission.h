#pragma once
// A device that has just appeared and refuses this process for permission
// until Allow, as a new USB adapter does until udev has set its group. Run as
// root, the process becomes the user nobody meanwhile (root stays its saved
// user, to come back to); otherwise the device loses its mode. Whatever else
// the test opens meanwhile must be open to everyone.
//
// The serial port's lock file comes before the device: as nobody, a stale
// lock file that another program left for the same terminal number (root's,
// which nobody may not remove) would refuse the port for the lock instead.
// So, as root, the process first gets a lock folder of its own.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "own_mounts.h"

namespace vantrel::fixtures {

// An empty serial lock folder (/var/lock, where the serial port looks first)
// of this process's own, made once; false where it cannot be made.
inline bool OwnSerialLockFolder() {
  static const bool made = [] {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical("/var/lock", error);
    return !error && MountOwnTmpfs(folder.string(), "size=1m,mode=1777");
  }();
  return made;
}

class LatePermission {
 public:
  explicit LatePermission(std::string device) : device_(std::move(device)) {
    ::chmod(device_.c_str(), 0600);  // a status change now: the device is new
    if (::geteuid() == 0) {
      OwnSerialLockFolder();
      asNobody_ = ::setresuid(kNobody, kNobody, 0) == 0;
    } else {
      ::chmod(device_.c_str(), 0);
    }
  }
  ~LatePermission() { Allow(); }
  LatePermission(const LatePermission&) = delete;
  LatePermission& operator=(const LatePermission&) = delete;

  void Allow() {
    if (std::exchange(asNobody_, false)) {
      if (::setresuid(0, 0, 0) != 0) std::abort();  // the rest of the tests need root back
    } else {
      ::chmod(device_.c_str(), 0600);
    }
  }

 private:
  static constexpr uid_t kNobody = 65534;
  std::string device_;
  bool asNobody_ = false;
};

}  // namespace vantrel::fixtures
