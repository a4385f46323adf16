/*
 * Builds the rows of the port list. USB ports come first, then the rest, each group ordered by
 * device name with digit runs compared as numbers. Each row copies the port's texts, adds its USB
 * id and lists the COM numbers linked to its device.
 */
#include "board/port_list.h"

#include <algorithm>
#include <cctype>

#include "platform/number_text.h"

namespace vantrel {
namespace {

// A port counts as USB only when both ids are non-negative.
bool IsUsb(const SerialPortInfo& port) { return port.vendorId >= 0 && port.productId >= 0; }

std::string UsbId(const SerialPortInfo& port) {
  if (!IsUsb(port)) return {};
  // Each id is masked to 16 bits and written as four hex digits, joined as "vendor:product".
  return IntToHex(static_cast<std::uint32_t>(port.vendorId) & 0xFFFF, 4) + ":" +
         IntToHex(static_cast<std::uint32_t>(port.productId) & 0xFFFF, 4);
}

std::string LinkedAs(const std::vector<int>& numbers) {
  std::string text;
  // Numbers {3, 7} give "COM3, COM7"; an empty list gives an empty cell.
  for (int number : numbers) text.append(text.empty() ? "" : ", ").append("COM" + std::to_string(number));
  return text;
}

// Names compared with runs of digits as numbers: ttyUSB2 before ttyUSB10.
bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const bool digitA = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
    const bool digitB = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
    if (digitA && digitB) {
      std::size_t endA = i;
      std::size_t endB = j;
      while (endA < a.size() && std::isdigit(static_cast<unsigned char>(a[endA]))) ++endA;
      while (endB < b.size() && std::isdigit(static_cast<unsigned char>(b[endB]))) ++endB;
      std::string valueA(a, i, endA - i);
      std::string valueB(b, j, endB - j);
      // Leading zeros are dropped, so "007" equals "7"; a run of only zeros becomes empty.
      valueA.erase(0, std::min(valueA.find_first_not_of('0'), valueA.size()));
      valueB.erase(0, std::min(valueB.find_first_not_of('0'), valueB.size()));
      // A number with fewer digits is smaller: "9" before "10".
      if (valueA.size() != valueB.size()) return valueA.size() < valueB.size();
      // At equal length, text order matches numeric order.
      if (valueA != valueB) return valueA < valueB;
      i = endA;
      j = endB;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j];
    ++i;
    ++j;
  }
  // When one name runs out first it sorts first: "ttyS" before "ttyS0". Names that match all the
  // way, such as "tty02" and "tty2", compare as equal.
  return a.size() - i < b.size() - j;
}

}  // namespace

std::vector<PortListRow> PortListRows(std::vector<SerialPortInfo> ports, const std::vector<ComLink>& links) {
  // stable_sort keeps the given order of ports the comparison treats as equal.
  std::stable_sort(ports.begin(), ports.end(), [](const SerialPortInfo& a, const SerialPortInfo& b) {
    if (IsUsb(a) != IsUsb(b)) return IsUsb(a);
    return NaturalLess(a.device, b.device);
  });
  std::vector<PortListRow> rows;
  rows.reserve(ports.size());
  for (const SerialPortInfo& port : ports) {
    PortListRow row;
    row.device = port.device;
    row.cells[plcDevice] = port.device;
    row.cells[plcDescription] = port.description;
    row.cells[plcManufacturer] = port.manufacturer;
    row.cells[plcSerialNumber] = port.serialNumber;
    row.cells[plcUsbId] = UsbId(port);
    row.cells[plcLinkedAs] = LinkedAs(ComNumbersOf(links, port.device));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vantrel
