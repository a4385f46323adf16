#include "cli/file_probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace vantrel {

std::optional<std::string> WhyNotWritable(const std::string& path, std::size_t bytes) {
  const std::filesystem::path file(path);
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return std::strerror(errno);
  if (exists) {
    if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(info.st_mode)) return "not a plain file";
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return std::strerror(errno);
  }
  const std::string folder = file.has_parent_path() ? file.parent_path().string() : std::string(".");
  if (::stat(folder.c_str(), &info) != 0) return std::strerror(errno);
  // Named as a save's temporary file, so that one left by a kill is cleared
  // away as theirs are.
  const std::string pattern = folder + "/." + file.filename().string() + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int probe = ::mkstemp(name.data());
  if (probe < 0) {
    // A file that may be written is written in place when the folder refuses.
    if (exists) return std::nullopt;
    return std::strerror(errno);
  }
  std::optional<std::string> why;
  if (bytes > 0) {
    const int reserved = ::posix_fallocate(probe, 0, static_cast<off_t>(bytes));
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) why = std::strerror(reserved);
  }
  ::close(probe);
  ::unlink(name.data());
  return why;
}

}  // namespace vantrel
