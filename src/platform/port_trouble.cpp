#include "platform/port_trouble.h"

#include <system_error>

namespace vantrel {
namespace fs = std::filesystem;

PortTrouble ClassifyOpenFailure(OpenError error, bool deviceExists, bool deviceAccessible) {
  if (!deviceExists || error == OpenError::NotFound) return PortTrouble::Gone;
  if (error != OpenError::Permission) return PortTrouble::Other;
  return deviceAccessible ? PortTrouble::HeldByAnotherProgram : PortTrouble::PermissionDenied;
}

std::vector<fs::path> SerialLockFolders() {
  std::vector<fs::path> folders = {"/var/lock", "/run/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp"};
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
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
    if (fs::is_regular_file(lock, error)) return lock;
  }
  return {};
}

OpenAttempt OpenAllowingLatePermission(DeviceOpener& device) {
  OpenAttempt attempt = device.TryOpen();
  if (attempt.opened || attempt.trouble != PortTrouble::PermissionDenied) return attempt;
  if (device.SecondsSinceDeviceAppeared() >= kLatePermissionSeconds) return attempt;
  const int retries = static_cast<int>(kLatePermissionSeconds * 1000) / kLatePermissionRetryMilliseconds;
  for (int retry = 0; retry < retries; ++retry) {
    device.Wait(kLatePermissionRetryMilliseconds);
    attempt = device.TryOpen();
    if (attempt.opened || attempt.trouble != PortTrouble::PermissionDenied) return attempt;
  }
  return attempt;
}

}  // namespace vantrel
