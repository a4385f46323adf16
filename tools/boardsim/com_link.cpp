/*
 * Makes folder/COM<n> a symbolic link to a device for as long as the object lives. The constructor
 * checks the folder, and Obstacle either reports why the name is taken or clears a dangling
 * pseudo-terminal link. The destructor removes the link only while it still points at its device.
 */
#include "boardsim/com_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace vantrel::boardsim {

namespace {

std::optional<std::string> LinkTarget(const std::string& path) {
  std::string target(4096, '\0');
  const ssize_t length = readlink(path.c_str(), target.data(), target.size());
  // readlink does not terminate the text, hence the resize. A target that fills the whole buffer
  // may be cut short, so it counts as unreadable.
  if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
  target.resize(static_cast<std::size_t>(length));
  return target;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// Why the name is taken, or nothing when it is free to be (re)made.
std::optional<std::string> Obstacle(const std::string& path) {
  struct stat info {};
  // lstat inspects the link itself rather than its target; nothing at the name means the name is
  // free.
  if (lstat(path.c_str(), &info) != 0) return std::nullopt;
  if (!S_ISLNK(info.st_mode)) {
    return path + " already exists and is not a link; move it away or choose another --com";
  }
  const std::optional<std::string> target = LinkTarget(path);
  if (!target) return path + " is a link that cannot be read; remove it or choose another --com";
  // A pseudo-terminal vanishes with its simulator, so a dangling link to one is
  // a leftover. Links to real devices are the user's and are kept.
  const bool leftover = target->rfind("/dev/pts/", 0) == 0 && !Exists(*target);
  if (leftover) {
    // ENOENT is accepted, because the link being gone already is what was wanted.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
      return "cannot remove the old link " + path + ": " + std::strerror(errno);
    }
    return std::nullopt;
  }
  return path + " already links to " + *target + ", which is in use; remove the link or choose another --com";
}

}  // namespace

ComLink::ComLink(const std::string& folder, int number, const std::string& device) : device_(device) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    throw std::runtime_error("the folder " + folder + " does not exist");
  }
  // The stat above already failed for an empty folder, so back() is safe. "/opt/app/" and
  // "/opt/app" both give "/opt/app/COM1".
  path_ = folder + (folder.back() == '/' ? "" : "/") + "COM" + std::to_string(number);
  if (auto reason = Obstacle(path_)) throw std::runtime_error(*reason);
  if (symlink(device.c_str(), path_.c_str()) != 0) {
    throw std::runtime_error("cannot make the link " + path_ + ": " + std::strerror(errno));
  }
}

ComLink::~ComLink() {
  // An unreadable link, or one now pointing elsewhere, is left in place.
  if (LinkTarget(path_) == device_) unlink(path_.c_str());
}

}  // namespace vantrel::boardsim
