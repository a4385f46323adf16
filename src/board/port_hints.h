#pragma once
// The lines that follow "ERROR: Communication port not active" and tell the
// user what to do about the port.

#include <string>
#include <string_view>
#include <vector>

#include "platform/serial_port.h"

namespace vantrel {

// No lines for a trouble the user cannot act on. A lock file is read to name
// the program that holds the port.
std::vector<std::string> PortTroubleHints(const PortOpenFailure& failure);

// The line after a time-out on port `number`, open on `device`: which device
// stayed silent and what to check. Empty when the device is not known.
std::string SilentPortLine(int number, std::string_view device);

// "process 1234, minicom" from a lock file's content (a process number,
// then, in some, the program's name); empty when it names no process.
std::string LockHolder(std::string_view lockFileContent);

}  // namespace vantrel
