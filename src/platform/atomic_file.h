#pragma once
// Reading and replacing the program's data files. Only plain files are read
// or written: a folder, a device, a pipe or a socket in a file's place fails
// at once and is left as it is. A symbolic link is followed; the link stays.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

// No data file of the program comes near this size (the largest is a few
// hundred kilobytes); a larger one is refused rather than read whole.
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{64} << 20;

// Why a save failed, where the system gives no reason of its own: the file
// in its place is a folder, a device, a pipe or a socket.
inline constexpr const char* kNotAPlainFile = "not a plain file";

// Writes `bytes` to a new temporary file in the folder of `path` (of the
// link's target when `path` is a symbolic link), flushes it to disk and
// renames it over that file, with the permissions of the file it replaces.
// On any failure the temporary file is removed, a file already there is left
// as it was, and the result is false; `reason` then says why, in the
// system's words ("No space left on device") or as kNotAPlainFile.
//
// A file the user may not write is not replaced. When the folder refuses the
// temporary file but the file itself may be written, it is written in place.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& reason);
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

struct SaveKeepingCopy {
  bool saved = false;
  bool copied = false;      // the file that was there is now at the copy's path
  bool copyFailed = false;  // there was a file to keep and it could not be kept: nothing changed
  std::string reason;       // why the save or the copy failed
};

// Saves as WriteFileAtomically does (but never in place), and keeps the file
// it replaces as `copyPath`, replacing an older copy there, which may be a
// plain file or a link (the link itself is replaced). The new file is
// written beside first, then the old one is copied beside its copy's place
// and renamed there, and then the new file is renamed into place: a save
// that fails (a full disk, a folder or a file that may not be written) or a
// copy that cannot be made leaves both files as they were.
SaveKeepingCopy WriteFileKeepingCopy(const std::string& path, const std::string& copyPath, std::string_view bytes);

// Whether `name` (without folder) is one of the temporary files that a save
// writes beside its file: "." + the file's name + ".tmp-" + six letters or
// digits.
bool IsTemporaryFileName(std::string_view name);

// Removes the temporary files of saves that never ended (the program was
// killed) from `folder`: plain files of that name whose last change is older
// than `minAge`, so that a save in progress is never disturbed. Nothing else
// in the folder is touched.
inline constexpr std::chrono::seconds kStaleTemporaryAge{60};
void RemoveStaleTemporaryFiles(const std::string& folder, std::chrono::seconds minAge = kStaleTemporaryAge);

// Reads a whole plain file of at most `maxBytes`; false when it cannot be
// opened or read, is not a plain file, or is larger.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes = kMaxDataFileBytes);

// Reads a plain file of at most `maxBytes` piece by piece, handing each piece
// to `piece` as it comes: a large file costs no more memory than a piece.
enum class PieceRead { kRead, kCannotRead, kTooLarge };
PieceRead ReadFileInPieces(const std::string& path, const std::function<void(std::string_view)>& piece,
                           std::size_t maxBytes = kMaxDataFileBytes);

}  // namespace vantrel
