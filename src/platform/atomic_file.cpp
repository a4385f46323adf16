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

// The words of the system for the error `code` ("No space left on device").
std::string SystemReason(int code) { return std::generic_category().message(code); }

// A new file written beside its target, not yet in its place.
struct Replacement {
  std::string target;
  std::string tempName;       // empty while no temporary file exists
  bool targetExists = false;
  bool folderRefused = false;  // the folder would not take the temporary file
  std::string reason;          // why the replacement failed
};

void Discard(Replacement& replacement) {
  std::error_code error;
  if (!replacement.tempName.empty()) fs::remove(replacement.tempName, error);
  replacement.tempName.clear();
}

// Renames the new file into its place; the temporary file goes on failure.
bool Commit(Replacement& replacement) {
  std::error_code error;
  fs::rename(replacement.tempName, replacement.target, error);
  if (!error) return true;
  replacement.reason = error.message();
  Discard(replacement);
  return false;
}

#if defined(_WIN32)

bool Prepare(Replacement& replacement, std::string_view bytes) {
  std::error_code error;
  const fs::file_status status = fs::status(replacement.target, error);
  replacement.targetExists = fs::exists(status);
  if (replacement.targetExists && !fs::is_regular_file(status)) {
    replacement.reason = kNotAPlainFile;
    return false;
  }
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string tempName = TemporaryName(replacement.target, random);
    std::FILE* file = std::fopen(tempName.c_str(), "wbx");  // never reuses a name
    if (!file) continue;
    replacement.tempName = tempName;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    if (std::fclose(file) == 0 && written) return true;
    replacement.reason = SystemReason(written ? errno : writeError);
    Discard(replacement);
    return false;
  }
  replacement.reason = SystemReason(errno);
  return false;
}

bool WriteInPlace(const std::string&, std::string_view, std::string&) { return false; }

PieceRead ReadPieces(const std::string& path, const std::function<void(std::string_view)>& piece,
                     std::size_t maxBytes) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return PieceRead::kCannotRead;
  const auto size = fs::file_size(path, error);
  if (error) return PieceRead::kCannotRead;
  if (size > maxBytes) return PieceRead::kTooLarge;
  std::ifstream file(path, std::ios::binary);
  if (!file) return PieceRead::kCannotRead;
  std::size_t total = 0;
  char buffer[64 * 1024];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    total += static_cast<std::size_t>(file.gcount());
    if (total > maxBytes) return PieceRead::kTooLarge;
    piece(std::string_view(buffer, static_cast<std::size_t>(file.gcount())));
  }
  return file.bad() ? PieceRead::kCannotRead : PieceRead::kRead;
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
// the owner) of `existing`, or those of a newly created file.
bool WriteNewFile(Replacement& replacement, const struct stat* existing, std::string_view bytes) {
  std::string pattern = TemporaryPattern(replacement.target) + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  Descriptor file(::mkstemp(name.data()));
  if (file.get() < 0) {
    replacement.folderRefused = errno == EACCES || errno == EPERM || errno == EROFS;
    replacement.reason = SystemReason(errno);
    return false;
  }
  replacement.tempName = name.data();
  // mkstemp creates the file for the owner only.
  if (existing != nullptr) {
    (void)!::fchown(file.get(), existing->st_uid, existing->st_gid);  // only root may; others own it anyway
    ::fchmod(file.get(), existing->st_mode & 07777);
  } else {
    ::fchmod(file.get(), NewFilePermissions());
  }
  bool written = WriteAll(file.get(), bytes) && ::fsync(file.get()) == 0;
  int error = errno;
  if (!file.Close() && written) {
    written = false;
    error = errno;
  }
  if (written) return true;
  replacement.reason = SystemReason(error);
  Discard(replacement);
  return false;
}

// Checks that the target may be replaced, then writes the new file beside it.
bool Prepare(Replacement& replacement, std::string_view bytes) {
  struct stat existing {};
  replacement.targetExists = ::stat(replacement.target.c_str(), &existing) == 0;
  if (!replacement.targetExists && errno != ENOENT) {
    replacement.reason = SystemReason(errno);
    return false;
  }
  if (replacement.targetExists) {
    if (!S_ISREG(existing.st_mode)) {  // a folder, device, pipe or socket stays
      replacement.reason = kNotAPlainFile;
      return false;
    }
    // The rename needs only the folder's permission; the file's own counts.
    if (::faccessat(AT_FDCWD, replacement.target.c_str(), W_OK, AT_EACCESS) != 0) {
      replacement.reason = SystemReason(errno);
      return false;
    }
  }
  return WriteNewFile(replacement, replacement.targetExists ? &existing : nullptr, bytes);
}

// The folder would not take a temporary file, but the file may be written:
// write it where it is. The room for the new bytes is reserved first, so a
// full disk fails before a byte of the file changes; the new bytes go in
// before the file is cut to their length.
bool WriteInPlace(const std::string& target, std::string_view bytes, std::string& reason) {
  auto fail = [&reason](int error) {
    reason = SystemReason(error);
    return false;
  };
  Descriptor file(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return fail(errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return fail(errno);
  if (!S_ISREG(info.st_mode)) {
    reason = kNotAPlainFile;
    return false;
  }
  if (!bytes.empty()) {
    const int reserved = ::posix_fallocate(file.get(), 0, static_cast<off_t>(bytes.size()));
    // A file system that cannot reserve is written as before.
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) return fail(reserved);
  }
  if (!WriteAll(file.get(), bytes) || ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0 ||
      ::fsync(file.get()) != 0) {
    return fail(errno);
  }
  return file.Close() || fail(errno);
}

PieceRead ReadPieces(const std::string& path, const std::function<void(std::string_view)>& piece,
                     std::size_t maxBytes) {
  // Without O_NONBLOCK, opening a pipe would wait for a writer.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return PieceRead::kCannotRead;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return PieceRead::kCannotRead;
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return PieceRead::kTooLarge;
  // Read to the end rather than trust the size: the file may change under us.
  std::size_t total = 0;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return PieceRead::kCannotRead;
    }
    if (n == 0) return PieceRead::kRead;
    total += static_cast<std::size_t>(n);
    if (total > maxBytes) return PieceRead::kTooLarge;
    piece(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
}

#endif

// The replacement of the file a save of `path` writes; false with the reason
// when the chain of links loops.
bool StartReplacement(const std::string& path, Replacement& replacement) {
  const fs::path target = SaveTarget(path);
  if (target.empty()) {
    replacement.reason = SystemReason(ELOOP);
    return false;
  }
  replacement.target = target.string();
  return true;
}

// Copies the file `path` to a temporary file beside `copyPath`; the name of
// the copy, or empty with the reason.
std::string CopyBeside(const std::string& path, const std::string& copyPath, std::string& reason) {
  std::error_code error;
  const fs::file_status existing = fs::symlink_status(copyPath, error);
  if (fs::exists(existing) && !fs::is_regular_file(existing) && !fs::is_symlink(existing)) {
    reason = kNotAPlainFile;
    return {};
  }
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string tempName = TemporaryName(copyPath, random);
    if (fs::exists(fs::symlink_status(tempName, error))) continue;  // never reuses a name
    if (fs::copy_file(path, tempName, fs::copy_options::none, error)) return tempName;
    reason = error.message();
    fs::remove(tempName, error);
    return {};
  }
  reason = SystemReason(EEXIST);
  return {};
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& reason) {
  Replacement replacement;
  if (!StartReplacement(path, replacement)) {
    reason = replacement.reason;
    return false;
  }
  if (Prepare(replacement, bytes) && Commit(replacement)) return true;
  if (replacement.targetExists && replacement.folderRefused) {
    return WriteInPlace(replacement.target, bytes, reason);
  }
  reason = replacement.reason;
  return false;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  std::string reason;
  return WriteFileAtomically(path, bytes, reason);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
  bytes.clear();
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (!error && size <= maxBytes) bytes.reserve(static_cast<std::size_t>(size));
  return ReadPieces(path, [&bytes](std::string_view piece) { bytes.append(piece); }, maxBytes) == PieceRead::kRead;
}

PieceRead ReadFileInPieces(const std::string& path, const std::function<void(std::string_view)>& piece,
                           std::size_t maxBytes) {
  return ReadPieces(path, piece, maxBytes);
}

SaveKeepingCopy WriteFileKeepingCopy(const std::string& path, const std::string& copyPath, std::string_view bytes) {
  SaveKeepingCopy result;
  Replacement replacement;
  if (!StartReplacement(path, replacement) || !Prepare(replacement, bytes)) {
    result.reason = replacement.reason;
    return result;
  }
  if (replacement.targetExists) {
    // The new file is whole beside its place: only now may the older copy go.
    const std::string copyName = CopyBeside(replacement.target, copyPath, result.reason);
    std::error_code error;
    if (!copyName.empty()) fs::rename(copyName, copyPath, error);
    if (copyName.empty() || error) {
      if (error) result.reason = error.message();
      if (!copyName.empty()) fs::remove(copyName, error);
      result.copyFailed = true;
      Discard(replacement);
      return result;
    }
    result.copied = true;
  }
  result.saved = Commit(replacement);
  if (!result.saved) result.reason = replacement.reason;
  return result;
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
