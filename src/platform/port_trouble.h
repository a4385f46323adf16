#pragma once
// Why a serial port would not open, or stopped working, as far as the user
// can do something about it, and the lines that tell the user what to do;
// and opening a device that has only just appeared, whose permissions the
// system sets a moment later.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// The window's button that the hints send the user to; a tool without it
// words them its own way.
inline constexpr std::string_view kSetPortButton = "[Set Port]";

enum class PortTrouble {
  None,
  PermissionDenied,      // the user may not use the device
  HeldByAnotherProgram,  // a lock file or the device's own exclusive use
  Gone,                  // no such device (unplugged, or never there)
  Other,
};

// Why a port did not open, or stopped working: the device tried, the
// system's reason, and what the user can do about it.
struct PortOpenFailure {
  std::string device;       // such as /dev/ttyUSB0
  std::string reason;       // such as "Permission denied"
  std::string accessGroup;  // when access was denied: the group that may use the device
  PortTrouble trouble = PortTrouble::Other;
  std::string lockFile;  // when another program holds the port and its lock file was found
};

// What the serial library said when opening failed.
enum class OpenError { NotFound, Permission, Other };

// The library calls a lock held by another program and a device the user may
// not open both a permission error; whether the user may read and write the
// device tells them apart.
PortTrouble ClassifyOpenFailure(OpenError error, bool deviceExists, bool deviceAccessible);

// The folders where serial programs keep their lock files, "LCK..<name>".
std::vector<std::filesystem::path> SerialLockFolders();
// The lock file that names `device` in one of `folders`; empty when none does.
std::filesystem::path FindPortLockFile(const std::string& device, const std::vector<std::filesystem::path>& folders);

// Why opening `device` failed, from what the serial library said and what
// the device file shows: the trouble, the device's group when access was
// denied, and the lock file when another program holds the port.
PortOpenFailure OpenFailureOf(std::string device, std::string reason, OpenError error, bool deviceExists,
                              bool deviceAccessible, std::string deviceGroup);

struct OpenAttempt {
  bool opened = false;
  PortTrouble trouble = PortTrouble::None;
};

inline constexpr double kLatePermissionSeconds = 2.0;
inline constexpr int kLatePermissionRetryMilliseconds = 100;

// Whether to try a device again that refused to open: udev gives a new
// adapter its group and mode a moment after it appears, so a device refused
// for permission within 2 s of appearing is tried again every 100 ms for up
// to 2 s. The port makes the attempts and waits on its timer; this decides.
class LatePermissionRetries {
 public:
  // After the first attempt on a device whose file last changed its status
  // (its creation, or the system setting its owner and mode) that long ago.
  LatePermissionRetries(const OpenAttempt& first, double secondsSinceDeviceAppeared);
  // Another attempt is due kLatePermissionRetryMilliseconds after the last.
  bool Due() const { return due_; }
  void Record(const OpenAttempt& attempt);

 private:
  bool due_ = false;
  int retriesLeft_ = 0;
};

// The lines that follow "ERROR: Communication port not active". No lines for
// a trouble the user cannot act on. A lock file is read to name the program
// that holds the port.
std::vector<std::string> PortTroubleHints(const PortOpenFailure& failure);

// The line after a time-out on port `number`, open on `device`: which device
// stayed silent and what to check. Empty when the device is not known.
std::string SilentPortLine(int number, std::string_view device);

// "process 1234, minicom" from a lock file's content (a process number,
// then, in some, the program's name); empty when it names no process.
std::string LockHolder(std::string_view lockFileContent);

}  // namespace vantrel
