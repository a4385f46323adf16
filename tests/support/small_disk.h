#pragma once
// A small file system of the test's own (a tmpfs on a folder, see
// own_mounts.h). Mounted() is false where it cannot be made, and such a test
// skips.

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <utility>

#include "own_mounts.h"

namespace vantrel::fixtures {

class SmallDisk {
 public:
  SmallDisk(std::string folder, std::size_t bytes)
      : folder_(std::move(folder)), mounted_(MountOwnTmpfs(folder_, "size=" + std::to_string(bytes) + ",mode=0777")) {}
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }

  // Takes every byte still free, as the file "filler".
  void Fill() const {
    const int fd = ::open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string block(4096, '\0');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // A last part smaller than a block.
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
  }

 private:
  std::string folder_;
  bool mounted_ = false;
};

}  // namespace vantrel::fixtures
