/*
 * Turns a serial port that failed to open, or stayed silent, into advice for the user.
 * OpenFailureOf classifies the library's error using what the device file shows, then keeps the
 * device's group or looks for a LCK.. lock file in the usual lock folders. PortTroubleHints turns
 * that result into hint lines, reading the lock file to name its holder through LockHolder.
 * LatePermissionRetries decides, attempt by attempt, whether a device refused for permission just
 * after appearing should be tried again. SilentPortLine words a time-out.
 */
#include "platform/port_trouble.h"

#include <cctype>
#include <system_error>
#include <utility>

#include "platform/atomic_file.h"

namespace vantrel {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kLongestName = 32;  // a lock file is anyone's text

// Takes the text up to the next newline, then drops it and the newline from `text`. A last line
// without a newline takes the whole rest.
std::string_view NextLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::string HeldHint(const std::string& lockFile) {
  if (lockFile.empty()) {
    return "Hint: the port is busy: another program has it open. Close that program, then press " +
           std::string(kSetPortButton);
  }
  std::string content;
  // A lock file that cannot be read still gives a hint, only without the holder's name.
  const std::string holder = ReadWholeFile(lockFile, content) ? LockHolder(content) : std::string();
  return "Hint: another program holds the port (lock file " + lockFile + (holder.empty() ? "" : ": " + holder) +
         "). Close that program, then press " + std::string(kSetPortButton);
}

// /dev/ttyS0 and its like: the serial ports on the computer's own board.
bool IsBuiltInPort(std::string_view device) {
  constexpr std::string_view kBuiltIn = "/dev/ttyS";
  // At least one character must follow the prefix, all of them digits: "/dev/ttyS" alone and
  // "/dev/ttyS0a" are not built-in ports.
  if (!device.starts_with(kBuiltIn) || device.size() == kBuiltIn.size()) return false;
  device.remove_prefix(kBuiltIn.size());
  for (char c : device) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

PortTrouble ClassifyOpenFailure(OpenError error, bool deviceExists, bool deviceAccessible) {
  // A device file that is absent decides the case whatever error code came with it.
  if (!deviceExists || error == OpenError::NotFound) return PortTrouble::Gone;
  if (error != OpenError::Permission) return PortTrouble::Other;
  // A permission error on a device the user may read and write points to a lock rather than to the
  // device's mode.
  return deviceAccessible ? PortTrouble::HeldByAnotherProgram : PortTrouble::PermissionDenied;
}

std::vector<fs::path> SerialLockFolders() {
  std::vector<fs::path> folders = {"/var/lock", "/run/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp"};
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  // The temporary folder is added only when the system names one without error.
  if (!error) folders.push_back(temporary);
  return folders;
}

fs::path FindPortLockFile(const std::string& device, const std::vector<fs::path>& folders) {
  // /dev/ttyUSB0 is locked as LCK..ttyUSB0, /dev/pts/3 as LCK..pts_3.
  std::string name = device.rfind("/dev/", 0) == 0 ? device.substr(5) : fs::path(device).filename().string();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  for (const fs::path& folder : folders) {
    const fs::path lock = folder / ("LCK.." + name);
    std::error_code error;
    // An error, such as a folder that cannot be read, counts as no lock there. The first folder
    // that holds the file wins.
    if (fs::is_regular_file(lock, error)) return lock;
  }
  return {};
}

PortOpenFailure OpenFailureOf(std::string device, std::string reason, OpenError error, bool deviceExists,
                              bool deviceAccessible, std::string deviceGroup) {
  PortOpenFailure failure{std::move(device), std::move(reason), {}, ClassifyOpenFailure(error, deviceExists, deviceAccessible), {}};
  // The group is kept only for denied access, and the lock file is looked up only for a held port.
  // Otherwise both stay empty.
  if (failure.trouble == PortTrouble::PermissionDenied) failure.accessGroup = std::move(deviceGroup);
  if (failure.trouble == PortTrouble::HeldByAnotherProgram) {
    failure.lockFile = FindPortLockFile(failure.device, SerialLockFolders()).string();
  }
  return failure;
}

namespace {

bool DeniedAgain(const OpenAttempt& attempt) { return !attempt.opened && attempt.trouble == PortTrouble::PermissionDenied; }

}  // namespace

// Retries are due only when the first attempt was refused for permission within 2 s of the device
// appearing. 2.0 s at 100 ms each gives 20 retries.
LatePermissionRetries::LatePermissionRetries(const OpenAttempt& first, double secondsSinceDeviceAppeared)
    : due_(DeniedAgain(first) && secondsSinceDeviceAppeared < kLatePermissionSeconds),
      retriesLeft_(static_cast<int>(kLatePermissionSeconds * 1000) / kLatePermissionRetryMilliseconds) {}

void LatePermissionRetries::Record(const OpenAttempt& attempt) {
  if (!due_) return;
  // Each recorded attempt uses one retry. Once an attempt opens, fails another way, or the 20th is
  // recorded, none are due. Calls after that change nothing.
  --retriesLeft_;
  due_ = DeniedAgain(attempt) && retriesLeft_ > 0;
}

std::string SilentPortLine(int number, std::string_view device) {
  // With no known device there is no line at all.
  if (device.empty()) return {};
  std::string line = "COM" + std::to_string(number) + " is " + std::string(device) +
                     ", which opened but did not answer: is the board powered and linked at this port?";
  // Such a port opens whether or not anything is plugged into it.
  if (IsBuiltInPort(device)) line += " A built-in serial port with nothing attached opens but never answers.";
  return line;
}

std::string LockHolder(std::string_view lockFileContent) {
  // Some programs write the number in binary: such a file names nothing readable.
  const std::string_view number = Trimmed(NextLine(lockFileContent));
  // A first line that is empty, longer than ten characters or not all digits names no process.
  if (number.empty() || number.size() > 10) return {};
  for (char c : number) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return {};
  }
  std::string holder = "process " + std::string(number);
  std::string name;
  for (char c : Trimmed(NextLine(lockFileContent))) {
    // The name is cut at 32 characters and each unprintable byte shows as '?': "1234\nminicom\n"
    // gives "process 1234, minicom".
    if (name.size() == kLongestName) break;
    name.push_back(std::isprint(static_cast<unsigned char>(c)) ? c : '?');
  }
  if (!name.empty()) holder += ", " + name;
  return holder;
}

std::vector<std::string> PortTroubleHints(const PortOpenFailure& failure) {
  switch (failure.trouble) {
    case PortTrouble::PermissionDenied: {
      // A group of root, or no known group, is replaced with dialout in both hint lines.
      const std::string group = failure.accessGroup.empty() || failure.accessGroup == "root" ? "dialout" : failure.accessGroup;
      return {"Hint: your user may not use this port. Join the group " + group + ": sudo usermod -aG " + group + " $USER",
              "Hint: a new group counts from the next log-in: log out and in again, then press " +
                  std::string(kSetPortButton)};
    }
    case PortTrouble::HeldByAnotherProgram:
      return {HeldHint(failure.lockFile)};
    case PortTrouble::Gone:
      return {"Hint: the device is not there (unplugged?). Plug the adapter in, or pick its port in " +
              std::string(kSetPortButton)};
    case PortTrouble::None:
    // These troubles give the user no step to take, so they get no lines.
    case PortTrouble::Other:
      break;
  }
  return {};
}

}  // namespace vantrel
