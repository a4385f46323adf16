#pragma once
// The command line of vantrel-boardsim.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "boardsim/board.h"
#include "boardsim/line.h"

namespace vantrel::boardsim {

struct ProgramOptions {
  std::string folder;  // where the link COM<n> is made
  int com = 1;
  BoardSettings board;
  bool seedGiven = false;  // otherwise the program draws one
  bool pace = false;       // write at the speed of a 19200 baud line
  std::chrono::milliseconds latency = kDefaultLatency;  // of the USB serial adapter
  std::string recordPath;  // empty: no record
  bool once = false;       // end when the first client closes the port
  bool help = false;
  // The chips of ROM reads: start address and image file, loaded at start.
  struct RomFile {
    std::uint32_t start = 0;
    std::string path;
    bool operator==(const RomFile&) const = default;
  };
  std::vector<RomFile> romFiles;
};

// Reads the arguments (without the program name) into `options`. On bad input
// returns the message to show.
std::optional<std::string> ParseCommandLine(const std::vector<std::string>& arguments,
                                            ProgramOptions& options);

std::string UsageText();

}  // namespace vantrel::boardsim
