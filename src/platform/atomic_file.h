#pragma once
// Replacing a file so that readers only ever see the old or the new content.

#include <string>
#include <string_view>

namespace vantrel {

// Writes `bytes` to a new temporary file in the folder of `path`, flushes it to
// disk and renames it over `path`. On any failure the temporary file is removed,
// a file already at `path` is left as it was, and the result is false.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace vantrel
