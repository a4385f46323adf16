/*
 * Lists the machine's serial ports through QSerialPortInfo. Each device path is given in the file
 * system's encoding and the descriptive strings in Latin-1.
 */
#include "platform/qt/qt_serial_port_list.h"

#include <QFile>
#include <QSerialPortInfo>

#include "platform/qt/latin1.h"

namespace vantrel {

std::vector<SerialPortInfo> QtSerialPortList::AvailablePorts() {
  std::vector<SerialPortInfo> ports;
  for (const QSerialPortInfo& found : QSerialPortInfo::availablePorts()) {
    SerialPortInfo port;
    port.device = QFile::encodeName(found.systemLocation()).toStdString();
    port.description = ToLatin1(found.description());
    port.manufacturer = ToLatin1(found.manufacturer());
    port.serialNumber = ToLatin1(found.serialNumber());
    // Vendor and product ids are filled only when Qt reports them; otherwise those fields keep
    // their defaults.
    if (found.hasVendorIdentifier()) port.vendorId = found.vendorIdentifier();
    if (found.hasProductIdentifier()) port.productId = found.productIdentifier();
    ports.push_back(std::move(port));
  }
  return ports;
}

}  // namespace vantrel
