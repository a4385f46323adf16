#pragma once
// Reading and replacing the program's data files. Only plain files are read
// or written: a folder, a device, a pipe or a socket in a file's place fails
// at once and is left as it is. A symbolic link is followed; the link stays.

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

// No data file of the program comes near this size (the largest is a few
// hundred kilobytes); a larger one is refused rather than read whole.
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{64} << 20;

// Writes `bytes` to a new temporary file in the folder of `path` (of the
// link's target when `path` is a symbolic link), flushes it to disk and
// renames it over that file, with the permissions of the file it replaces.
// On any failure the temporary file is removed, a file already there is left
// as it was, and the result is false.
//
// A file the user may not write is not replaced. When the folder refuses the
// temporary file but the file itself may be written, it is written in place.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// Reads a whole plain file of at most `maxBytes`; false when it cannot be
// opened or read, is not a plain file, or is larger.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes = kMaxDataFileBytes);

}  // namespace vantrel
