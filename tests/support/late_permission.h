#pragma once
// A device that has just appeared and refuses this process for permission
// until Allow, as a new USB adapter does until udev has set its group. Run as
// root, the process becomes the user nobody meanwhile (root stays its saved
// user, to come back to); otherwise the device loses its mode. Whatever else
// the test opens meanwhile must be open to everyone.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace vantrel::fixtures {

class LatePermission {
 public:
  explicit LatePermission(std::string device) : device_(std::move(device)) {
    ::chmod(device_.c_str(), 0600);  // a status change now: the device is new
    if (::geteuid() == 0) {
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
