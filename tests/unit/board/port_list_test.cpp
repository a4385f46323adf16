// The rows of the port dialog's list: order, USB identity and the COM numbers
// that lead to each port.

#include "board/port_list.h"

#include <gtest/gtest.h>

#include "../../support/temp_folder.h"

namespace vantrel {
namespace {

// Checks the rows PortListRows builds for the port dialog from the ports found and the known COM
// links. It covers their order, the text of each cell and the COM numbers listed against a port.
// Port fills a SerialPortInfo in which -1 stands for an unknown vendor or product id. Devices
// reduces the rows to their device paths so that order can be compared directly.
SerialPortInfo Port(std::string device, int vendor = -1, int product = -1) {
  SerialPortInfo port;
  port.device = std::move(device);
  port.vendorId = vendor;
  port.productId = product;
  return port;
}

std::vector<std::string> Devices(const std::vector<PortListRow>& rows) {
  std::vector<std::string> devices;
  for (const PortListRow& row : rows) devices.push_back(row.device);
  return devices;
}

TEST(PortListRowsTest, UsbAdaptersFirstThenByNameWithNumbersCounted) {
  const std::vector<PortListRow> rows = PortListRows(
      {Port("/dev/ttyS10"), Port("/dev/ttyUSB10", 0x0403, 0x6001), Port("/dev/ttyS2"), Port("/dev/ttyACM0", 0x2341, 0x0043),
       Port("/dev/ttyUSB2", 0x1A86, 0x7523), Port("/dev/ttyAMA0")},
      {});
  // Ports with a USB id come first, then the rest, each group sorted by name with the trailing
  // number read as a number. So ttyUSB2 comes before ttyUSB10 and ttyS2 before ttyS10.
  EXPECT_EQ(Devices(rows), (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyAMA0",
                                                     "/dev/ttyS2", "/dev/ttyS10"}));
}

TEST(PortListRowsTest, CellsShowWhatIsKnown) {
  SerialPortInfo adapter = Port("/dev/ttyUSB0", 0x0403, 0x6001);
  adapter.description = "FT232R USB UART";
  adapter.manufacturer = "FTDI";
  adapter.serialNumber = "A50285BI";
  const std::vector<PortListRow> rows = PortListRows({adapter, Port("/dev/ttyS0"), Port("/dev/ttyX", 0x0403, -1)}, {});

  // The USB id cell is the vendor and product in four uppercase hex digits, joined by a colon. The
  // last cell, the linked-as column, stays empty when no links are given.
  EXPECT_EQ(rows[0].cells, (std::array<std::string, plcCount>{"/dev/ttyUSB0", "FT232R USB UART", "FTDI", "A50285BI",
                                                               "0403:6001", ""}));
  EXPECT_EQ(rows[1].cells, (std::array<std::string, plcCount>{"/dev/ttyS0", "", "", "", "", ""}));
  EXPECT_EQ(rows[2].cells[plcUsbId], "");  // half an identity is none
  // Small ids are zero-padded: product 0xEF shows as 00EF.
  EXPECT_EQ(PortListRows({Port("/dev/ttyUSB1", 0xABCD, 0x00EF)}, {})[0].cells[plcUsbId], "ABCD:00EF");
}

TEST(PortListRowsTest, LinkedAsNamesEveryComNumberThatLeadsToThePort) {
  fixtures::TempFolder folder;
  // The files must exist, since std::filesystem::canonical throws for a path that does not.
  fixtures::WriteBytes(folder.File("ttyA"), "");
  fixtures::WriteBytes(folder.File("ttyB"), "");
  const std::string a = folder.File("ttyA");
  // COM1's empty target matches no port. COM3 and COM12 both point at ttyA's canonical path.
  const std::vector<ComLink> links = {{3, std::filesystem::canonical(a)}, {1, {}}, {12, std::filesystem::canonical(a)}};

  const std::vector<PortListRow> rows = PortListRows({Port(a), Port(folder.File("ttyB"))}, links);

  // Every COM number that leads to the port is listed, joined by ", ".
  EXPECT_EQ(rows[0].cells[plcLinkedAs], "COM3, COM12");
  EXPECT_EQ(rows[1].cells[plcLinkedAs], "");
}

}  // namespace
}  // namespace vantrel
