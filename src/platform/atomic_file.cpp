#include "platform/atomic_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#if !defined(_WIN32)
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

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporarySuffix = 6;  // as mkstemp makes it
constexpr std::string_view kSuffixCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string TemporaryPattern(const fs::path& target) {
  // Same folder as the target, so the rename never crosses file systems.
  std::string name = ".";
  name.append(target.filename().string()).append(kTemporaryMark);
  return (target.parent_path() / name).string();
}

// A temporary name for `target` with a random suffix, where mkstemp is not used.
std::string TemporaryName(const fs::path& target, std::random_device& random) {
  std::string name = TemporaryPattern(target);
  for (std::size_t i = 0; i < kTemporarySuffix; ++i) name.push_back(kSuffixCharacters[random() % kSuffixCharacters.size()]);
  return name;
}

// The file that a save of `path` writes: `path` itself, or the end of its
// chain of symbolic links (which need not exist yet). Empty for a loop.
fs::path SaveTarget(const fs::path& path) {
  fs::path target = path;
  std::error_code error;
  for (int hops = 0; hops < 40; ++hops) {
    if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
    const fs::path next = fs::read_symlink(target, error);
    if (error) return {};
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return {};
}

#if defined(_WIN32)

bool WriteNewFile(const std::string& target, std::string_view bytes, std::string& tempName) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    tempName = TemporaryName(target, random);
    std::FILE* file = std::fopen(tempName.c_str(), "wbx");  // never reuses a name
    if (!file) continue;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed;
  }
  tempName.clear();
  return false;
}

bool Replace(const std::string& target, std::string_view bytes) {
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) return false;
  std::string tempName;
  const bool written = WriteNewFile(target, bytes, tempName);
  if (written) {
    fs::rename(tempName, target, error);
    if (!error) return true;
  }
  if (!tempName.empty()) fs::remove(tempName, error);
  return false;
}

bool ReadPlainFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return false;
  const auto size = fs::file_size(path, error);
  if (error || size > maxBytes) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.clear();
  char buffer[64 * 1024];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > maxBytes) return false;
  }
  return !file.bad();
}

#else

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; false when the close reports a failed write.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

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

mode_t NewFilePermissions() {
  const mode_t mask = ::umask(0);  // reading the mask means setting it
  ::umask(mask);
  return 0666 & ~mask;
}

// Writes a new file beside `target` with the permissions (and, where allowed,
// the owner) of `existing`, or those of a newly created file. `folderRefused`
// tells that the folder would not take the file.
bool WriteNewFile(const std::string& target, const struct stat* existing, std::string_view bytes,
                  std::string& tempName, bool& folderRefused) {
  std::string pattern = TemporaryPattern(target) + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  Descriptor file(::mkstemp(name.data()));
  if (file.get() < 0) {
    folderRefused = errno == EACCES || errno == EPERM || errno == EROFS;
    tempName.clear();
    return false;
  }
  tempName = name.data();
  // mkstemp creates the file for the owner only.
  if (existing != nullptr) {
    (void)!::fchown(file.get(), existing->st_uid, existing->st_gid);  // only root may; others own it anyway
    ::fchmod(file.get(), existing->st_mode & 07777);
  } else {
    ::fchmod(file.get(), NewFilePermissions());
  }
  const bool written = WriteAll(file.get(), bytes) && ::fsync(file.get()) == 0;
  return file.Close() && written;
}

// The folder would not take a temporary file, but the file may be written:
// write it where it is. The room for the new bytes is reserved first, so a
// full disk fails before a byte of the file changes; the new bytes go in
// before the file is cut to their length.
bool WriteInPlace(const std::string& target, std::string_view bytes) {
  Descriptor file(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return false;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (!bytes.empty()) {
    const int reserved = ::posix_fallocate(file.get(), 0, static_cast<off_t>(bytes.size()));
    // A file system that cannot reserve is written as before.
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) return false;
  }
  const bool written = WriteAll(file.get(), bytes) &&
                       ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) == 0 && ::fsync(file.get()) == 0;
  return file.Close() && written;
}

bool Replace(const std::string& target, std::string_view bytes) {
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return false;
  if (exists) {
    if (!S_ISREG(existing.st_mode)) return false;  // a folder, device, pipe or socket stays
    // The rename needs only the folder's permission; the file's own counts.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;
  }
  std::string tempName;
  bool folderRefused = false;
  if (WriteNewFile(target, exists ? &existing : nullptr, bytes, tempName, folderRefused) &&
      ::rename(tempName.c_str(), target.c_str()) == 0) {
    return true;
  }
  if (!tempName.empty()) ::unlink(tempName.c_str());
  return exists && folderRefused && WriteInPlace(target, bytes);
}

bool ReadPlainFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
  // Without O_NONBLOCK, opening a pipe would wait for a writer.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return false;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return false;
  bytes.clear();
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  // Read to the end rather than trust the size: the file may change under us.
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > maxBytes) return false;
  }
}

#endif

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const fs::path target = SaveTarget(path);
  if (target.empty()) return false;
  return Replace(target.string(), bytes);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
  return ReadPlainFile(path, bytes, maxBytes);
}

bool KeepCopy(const std::string& path, const std::string& copyPath) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return false;
  const fs::file_status existing = fs::symlink_status(copyPath, error);
  if (fs::exists(existing) && !fs::is_regular_file(existing) && !fs::is_symlink(existing)) return false;
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string tempName = TemporaryName(copyPath, random);
    if (fs::exists(fs::symlink_status(tempName, error))) continue;  // never reuses a name
    if (fs::copy_file(path, tempName, fs::copy_options::none, error)) {
      fs::rename(tempName, copyPath, error);
      if (!error) return true;
    }
    fs::remove(tempName, error);
    return false;
  }
  return false;
}

bool IsTemporaryFileName(std::string_view name) {
  if (name.size() < 1 + 1 + kTemporaryMark.size() + kTemporarySuffix || name.front() != '.') return false;
  const std::string_view suffix = name.substr(name.size() - kTemporarySuffix);
  const std::string_view mark = name.substr(name.size() - kTemporarySuffix - kTemporaryMark.size(), kTemporaryMark.size());
  return mark == kTemporaryMark && std::all_of(suffix.begin(), suffix.end(), [](char c) {
           return kSuffixCharacters.find(c) != std::string_view::npos;
         });
}

void RemoveStaleTemporaryFiles(const std::string& folder, std::chrono::seconds minAge) {
  std::error_code error;
  fs::directory_iterator entries(folder.empty() ? fs::path(".") : fs::path(folder), error);
  if (error) return;
  const fs::file_time_type before = fs::file_time_type::clock::now() - minAge;
  for (; entries != fs::directory_iterator(); entries.increment(error)) {
    if (error) return;
    if (!IsTemporaryFileName(entries->path().filename().string())) continue;
    std::error_code entryError;
    if (!fs::is_regular_file(entries->symlink_status(entryError))) continue;  // no links, folders or pipes
    const fs::file_time_type changed = entries->last_write_time(entryError);
    if (!entryError && changed < before) fs::remove(entries->path(), entryError);
  }
}

}  // namespace vantrel
