#pragma once
// The serial ports of this machine as Qt SerialPort enumerates them (on Linux
// from udev, or from sysfs without it).

#include "platform/serial_port_list.h"

namespace vantrel {

class QtSerialPortList final : public SerialPortList {
 public:
  std::vector<SerialPortInfo> AvailablePorts() override;
};

}  // namespace vantrel
