#include "platform/atomic_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#if defined(_WIN32)
#include <random>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>
#endif

namespace vantrel {
namespace fs = std::filesystem;

namespace {

std::string TemporaryPattern(const fs::path& target) {
  // Same folder as the target, so the rename never crosses file systems.
  std::string name = ".";
  name.append(target.filename().string()).append(".tmp-");
  return (target.parent_path() / name).string();
}

#if defined(_WIN32)

bool WriteNewFile(const std::string& target, std::string_view bytes, std::string& tempName) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    tempName = TemporaryPattern(target) + std::to_string(random());
    std::FILE* file = std::fopen(tempName.c_str(), "wbx");  // never reuses a name
    if (!file) continue;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed;
  }
  tempName.clear();
  return false;
}

#else

mode_t PermissionsFor(const std::string& target) {
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);  // reading the mask means setting it
  ::umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool WriteNewFile(const std::string& target, std::string_view bytes, std::string& tempName) {
  std::string pattern = TemporaryPattern(target) + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    tempName.clear();
    return false;
  }
  tempName = name.data();
  // mkstemp creates the file for the owner only: give it the permissions of
  // the file it replaces, or those of a newly created file.
  ::fchmod(fd, PermissionsFor(target));
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  return written && closed;
}

#endif

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  std::string tempName;
  const bool written = WriteNewFile(path, bytes, tempName);
  std::error_code error;
  if (written) {
    fs::rename(tempName, path, error);
    if (!error) return true;
  }
  if (!tempName.empty()) fs::remove(tempName, error);
  return false;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::error_code error;
  // A folder opens as a stream on some systems and reports a nonsense size.
  if (fs::is_directory(path, error)) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.clear();
  const auto expected = fs::file_size(path, error);
  if (!error) bytes.reserve(static_cast<std::size_t>(expected));
  // Read to the end rather than trust the size: the file may change under us.
  char buffer[64 * 1024];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
  }
  return !file.bad();
}

}  // namespace vantrel
