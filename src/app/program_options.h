#pragma once
// The program takes no arguments of its own; it only answers --help and
// --version, without opening a window. Other arguments are left to Qt.

#include <optional>
#include <ostream>

namespace vantrel {

inline constexpr const char* kProgramVersion = "v081022";

// Prints the usage or the version when asked for and gives the exit status;
// nothing when the program is to start.
std::optional<int> AnswerProgramOptions(int argc, const char* const* argv, std::ostream& out);

}  // namespace vantrel
