#pragma once
// Whether a file can be written before a board command depends on it, and
// why not after a write failed: the system's own reason. Plain POSIX.

#include <cstddef>
#include <optional>
#include <string>

namespace vantrel {

// Why `path` cannot be written as a plain file, as a save writes it (a new
// file beside, renamed into place; in place where only the file may be
// written), in the system's words: "Permission denied", "No such file or
// directory", "Is a directory", "not a plain file". With `bytes` above 0 the
// room for that many bytes is reserved too ("No space left on device").
// Nothing when the probe finds it writable; the probe leaves nothing behind.
std::optional<std::string> WhyNotWritable(const std::string& path, std::size_t bytes = 0);

}  // namespace vantrel
