#pragma once
// The serial ports that this machine has, as the system enumerates them. The
// Qt shell asks Qt SerialPort; tests give fixed or changing lists.

#include <string>
#include <vector>

namespace vantrel {

struct SerialPortInfo {
  std::string device;  // the device file, such as /dev/ttyUSB0
  std::string description;
  std::string manufacturer;
  std::string serialNumber;
  int vendorId = -1;  // USB vendor and product, -1 when not a USB device or not known
  int productId = -1;
  bool operator==(const SerialPortInfo&) const = default;
};

class SerialPortList {
 public:
  virtual ~SerialPortList() = default;
  // The ports present now; asked about once a second while the port dialog is open.
  virtual std::vector<SerialPortInfo> AvailablePorts() = 0;
};

}  // namespace vantrel
