#pragma once
// What the tool prints for each chip of a read and for a command that failed:
// a line of text, or one JSON object a line (--json). Every field of the
// JSON is written here. Standard C++ only.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// What became of one chip. Texts are UTF-8; `file` is the path as given.
struct ChipReport {
  std::string chip;  // its display name
  int status = 0;    // the exit status this chip asks for
  std::optional<std::string> error;  // why it was not read, or its words not kept or written
  bool read = false;                 // the read ended with "Success!"; the fields below hold
  std::size_t words = 0;
  std::vector<std::string> failAddresses;
  std::string sha256;
  bool compared = false;  // the chip has comparison data
  std::optional<std::string> file;  // the words were written there
};

// {"chip": ..., "words": ..., "fails": ..., "failAddresses": [...],
//  "sha256": ..., "verdict": ..., "file": ..., "status": ..., "error": ...}
std::string ChipJson(const ChipReport& report);
// "VT-0101 21: OK, 1024 words, SHA-256 ..., written to x.bin", or why not.
std::string ChipLine(const ChipReport& report);
// {"error": ..., "status": ...}: a command that failed before any chip.
std::string ErrorJson(const std::string& error, int status);

}  // namespace vantrel
