// The program folder's COM links: which names count, where they lead, and a
// new link that replaces only a link.

#include "platform/com_port_links.h"

#include <gtest/gtest.h>

#include "../../support/temp_folder.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using fixtures::ReadBytes;
using fixtures::TempFolder;
using fixtures::WriteBytes;

// A folder with two stand-in devices, ttyA and ttyB.
struct DeviceFolder {
  // Empty plain files serve as the devices, and the links in these tests lead to them.
  DeviceFolder() {
    WriteBytes(folder.File("ttyA"), "");
    WriteBytes(folder.File("ttyB"), "");
  }
  // canonical fails on a missing name, so it is used only for ttyA and ttyB, which the constructor
  // made; it gives the absolute form that the links are compared against.
  fs::path Device(const char* name) const { return fs::canonical(folder.Path() / name); }
  // Reads one hop of the link, as written, without resolving it.
  fs::path Target(const char* link) const { return fs::read_symlink(folder.Path() / link); }

  TempFolder folder;
};

TEST(ComLinksTest, OnlyLinksNamedAsTheProgramNamesThemCount) {
  DeviceFolder devices;
  const fs::path& dir = devices.folder.Path();
  // Numbers 1 to 255 written without a leading zero count.
  for (const char* name : {"COM1", "COM255", "COM12"}) fs::create_symlink(devices.Device("ttyA"), dir / name);
  // Each of these misses: 0 and 256 fall outside 1..255, 012 has a leading zero, and the rest have
  // a non-number, lower case, a suffix or no number.
  for (const char* name : {"COM0", "COM256", "COM012", "COMx", "com2", "COM3.bak", "COM"}) {
    fs::create_symlink(devices.Device("ttyA"), dir / name);
  }
  fs::create_symlink(dir / "gone", dir / "COM7");  // leads nowhere
  WriteBytes(devices.folder.File("COM4"), "");     // not a link

  const std::vector<ComLink> links = ReadComLinks(dir);

  std::vector<int> numbers;
  for (const ComLink& link : links) numbers.push_back(link.number);
  // The numbers come back in numeric order, not name order, since "12" sorts before "7" as text;
  // the dangling COM7 is listed, the plain file COM4 is not.
  EXPECT_EQ(numbers, (std::vector<int>{1, 7, 12, 255}));
  // links[1] is COM7; its device is an empty path because the link leads nowhere.
  EXPECT_EQ(links[1].device, fs::path());
  EXPECT_EQ(ComNumbersOf(links, devices.Device("ttyA")), (std::vector<int>{1, 12, 255}));
  EXPECT_EQ(ComNumbersOf(links, devices.Device("ttyB")), std::vector<int>{});
  EXPECT_EQ(ComNumbersOf(links, dir / "gone"), std::vector<int>{});  // a dangling link matches nothing
}

TEST(ComLinksTest, ALinkThroughAnotherLinkLeadsToTheDevice) {
  DeviceFolder devices;
  const fs::path& dir = devices.folder.Path();
  fs::create_symlink(devices.Device("ttyB"), dir / "by-id");  // as /dev/serial/by-id/... leads to ttyUSB0
  // COM5 leads to by-id, which leads to ttyB; both the final device and the middle link match
  // COM5.
  fs::create_symlink(dir / "by-id", dir / "COM5");
  EXPECT_EQ(ComNumbersOf(ReadComLinks(dir), devices.Device("ttyB")), std::vector<int>{5});
  EXPECT_EQ(ComNumbersOf(ReadComLinks(dir), dir / "by-id"), std::vector<int>{5});
}

TEST(ComLinksTest, AMissingFolderHasNoLinks) {
  EXPECT_TRUE(ReadComLinks("/nonexistent/vantrel-folder").empty());
}

TEST(LastingDeviceNameTest, TheAdaptersIdentityWhenTheSystemKeepsOne) {
  DeviceFolder devices;
  const fs::path byId = devices.folder.Path() / "by-id";
  fs::create_directory(byId);
  // Two names lead to ttyA; the one ending in if00 is expected rather than the if01 one.
  fs::create_symlink(devices.Device("ttyA"), byId / "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
  fs::create_symlink(devices.Device("ttyA"), byId / "usb-FTDI_FT232R_USB_UART_A50285BI-if01-port0");
  fs::create_symlink(devices.folder.Path() / "gone", byId / "usb-unplugged-if00-port0");

  EXPECT_EQ(LastingDeviceName(devices.Device("ttyA"), byId), byId / "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
  // ttyB has no name in the folder, the second folder does not exist, and the device path is
  // missing; each case falls back to the path given.
  EXPECT_EQ(LastingDeviceName(devices.Device("ttyB"), byId), devices.Device("ttyB"));
  EXPECT_EQ(LastingDeviceName(devices.Device("ttyA"), devices.folder.Path() / "none"), devices.Device("ttyA"));
  EXPECT_EQ(LastingDeviceName("/nonexistent/ttyUSB9", byId), fs::path("/nonexistent/ttyUSB9"));
}

TEST(LinkComPortTest, CreatesTheLinkWhereNothingIs) {
  DeviceFolder devices;
  const LinkResult result = LinkComPort(devices.folder.Path(), 3, devices.Device("ttyA"));
  EXPECT_EQ(result.outcome, LinkOutcome::Linked);
  EXPECT_EQ(devices.Target("COM3"), devices.Device("ttyA"));
  // Only COM3 is added beside the two devices.
  EXPECT_EQ(devices.folder.Names(), (std::vector<std::string>{"COM3", "ttyA", "ttyB"}));
}

TEST(LinkComPortTest, ReplacesALinkWhereverItLed) {
  // Once over a link to an existing device and once over a dangling link.
  for (const char* earlier : {"ttyA", "gone"}) {
    SCOPED_TRACE(earlier);
    DeviceFolder devices;
    fs::create_symlink(devices.folder.Path() / earlier, devices.folder.Path() / "COM3");
    const LinkResult result = LinkComPort(devices.folder.Path(), 3, devices.Device("ttyB"));
    EXPECT_EQ(result.outcome, LinkOutcome::Linked);
    EXPECT_EQ(devices.Target("COM3"), devices.Device("ttyB"));
    EXPECT_EQ(devices.folder.Names(), (std::vector<std::string>{"COM3", "ttyA", "ttyB"}));  // no leftover
  }
}

TEST(LinkComPortTest, AFileOrFolderOfThatNameIsLeftAlone) {
  DeviceFolder devices;
  WriteBytes(devices.folder.File("COM3"), "the user's own");
  fs::create_directory(devices.folder.Path() / "COM4");

  // A plain file and a folder both give NotALink and are left alone.
  EXPECT_EQ(LinkComPort(devices.folder.Path(), 3, devices.Device("ttyA")).outcome, LinkOutcome::NotALink);
  EXPECT_EQ(LinkComPort(devices.folder.Path(), 4, devices.Device("ttyA")).outcome, LinkOutcome::NotALink);

  EXPECT_FALSE(fs::is_symlink(devices.folder.Path() / "COM3"));
  EXPECT_EQ(ReadBytes(devices.folder.File("COM3")), "the user's own");
  // symlink_status, so a link that led to a folder would not pass as a folder.
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(devices.folder.Path() / "COM4")));
  EXPECT_EQ(devices.folder.Names(), (std::vector<std::string>{"COM3", "COM4", "ttyA", "ttyB"}));
}

TEST(LinkComPortTest, ASystemRefusalSaysWhyAndMakesNothing) {
  DeviceFolder devices;
  const fs::path missing = devices.folder.Path() / "missing";
  // The folder does not exist, so the link cannot be made; the outcome is Failed, with the
  // system's reason.
  const LinkResult result = LinkComPort(missing, 3, devices.Device("ttyA"));
  EXPECT_EQ(result.outcome, LinkOutcome::Failed);
  EXPECT_FALSE(result.reason.empty());
  EXPECT_EQ(devices.folder.Names(), (std::vector<std::string>{"ttyA", "ttyB"}));
}

// "\r\r" separates the headline from the detail; the NotALink text needs no reason, while the
// Failed text ends with the reason given.
TEST(LinkComPortTest, FailureMessages) {
  EXPECT_EQ(LinkFailureMessage(3, "/dev/ttyUSB0", {LinkOutcome::NotALink, {}}),
            "ERROR: COM3 in the program folder is not a link\r\r"
            "It was left as it is: move it away to link a port as COM3, or choose another number");
  EXPECT_EQ(LinkFailureMessage(12, "/dev/ttyUSB0", {LinkOutcome::Failed, "Permission denied"}),
            "ERROR: Cannot link COM12 to /dev/ttyUSB0\r\rPermission denied");
}

}  // namespace
}  // namespace vantrel
