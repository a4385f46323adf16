#pragma once
// What the port dialog lists: one row per serial port of this machine, with
// the COM numbers that already lead to it.

#include <array>
#include <string>
#include <vector>

#include "platform/com_port_links.h"
#include "platform/serial_port_list.h"

namespace vantrel {

enum PortListColumn { plcDevice, plcDescription, plcManufacturer, plcSerialNumber, plcUsbId, plcLinkedAs, plcCount };

inline constexpr std::array<const char*, plcCount> kPortListHeadings = {
    "Device", "Description", "Manufacturer", "Serial number", "USB ID", "Linked as"};

struct PortListRow {
  std::string device;  // what a pick links to
  std::array<std::string, plcCount> cells;
  bool operator==(const PortListRow&) const = default;
};

// USB adapters first (they are what boards hang on), then the other ports;
// each group by device name, ttyS2 before ttyS10.
std::vector<PortListRow> PortListRows(std::vector<SerialPortInfo> ports, const std::vector<ComLink>& links);

}  // namespace vantrel
