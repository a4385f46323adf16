/*
 * Checks how ParseCliArguments turns an argument list into either a request or a usage failure.
 * Each listed mistake must give no request, status kStatusUsage, an error naming the mistake and
 * pointing to vantrel-cli --help, and, when --json appears anywhere in the list, the same message
 * as a JSON object on output. Valid lists are checked for chips and options in any order, a port
 * given as a COM number or a device path, and the help and version texts.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantrel {
namespace {

// A wrong argument list paired with a fragment that the error text, and any JSON output, must
// contain.
struct Mistake {
  std::vector<std::string> arguments;
  const char* says;  // part of the message
};

TEST(CliOptionsTest, MistakesEndWithThreeAndSayWhat) {
  // The table also fixes edge cases: a missing --times value reports the same as a wrong one,
  // --json before the command still counts, and COM0 and COM256 fail while COM255 passes below.
  const Mistake cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"read"}, "read needs a chip"},
      {{"ramtest"}, "ramtest needs one chip"},
      {{"ramtest", "A 1", "B 2"}, "ramtest needs one chip"},
      {{"connect", "extra"}, "connect takes no arguments"},
      {{"list", "--quiet"}, "--quiet goes with read and verify only"},
      {{"read", "A 1", "--force"}, "--force goes with read --keep and import only"},
      {{"ramtest", "A 1", "--times", "3"}, "go with read only"},
      {{"read", "A 1", "-o"}, "-o needs a file name"},
      {{"read", "A 1", "-o", "dump.txt"}, "must end in .obj, .bin or .hex"},
      {{"read", "A 1", "B 2", "-o", "dump.bin"}, "name one chip"},
      {{"read", "A 1", "--times", "2"}, "--times takes 1 or 3"},
      {{"read", "A 1", "--times"}, "--times takes 1 or 3"},
      {{"read", "A 1", "--fast"}, "unknown option '--fast'"},
      {{"flash"}, "flash needs one firmware file"},
      {{"read", "A 1", "--yes"}, "--yes goes with flash only"},
      {{"verify", "A 1"}, "verify needs a chip and a file"},
      {{"import", "A 1", "x.bin", "y.bin"}, "import needs a chip and a file"},
      {{"identify"}, "identify needs one dump file"},
      {{"add-known"}, "add-known needs a model"},
      {{"verify", "A 1", "x.bin", "--json"}, "--json goes with read and probe only"},
      {{"read", "A 1", "--bank", "1"}, "--bank and --add go with probe only"},
      {{"probe", "--bank", "2"}, "--bank takes 0 or 1"},
      {{"probe", "A 1"}, "probe takes no arguments"},
      {{"known", "25", "67"}, "known takes at most one model"},
      {{"--json", "read"}, "read needs a chip"},
      {{"--port"}, "--port needs a port"},
      {{"--port", "COM0", "connect"}, "'COM0' is no port"},
      {{"--port", "COM256", "connect"}, "'COM256' is no port"},
      {{"--port", "COM1x", "connect"}, "'COM1x' is no port"},
      {{"--port", "ttyUSB0", "connect"}, "'ttyUSB0' is no port"},
  };
  for (const Mistake& c : cases) {
    const CliArguments parsed = ParseCliArguments(c.arguments);
    EXPECT_FALSE(parsed.request) << c.says;
    EXPECT_EQ(parsed.status, kStatusUsage) << c.says;
    EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
    EXPECT_NE(parsed.error.find("vantrel-cli --help"), std::string::npos) << parsed.error;
    // Asked for JSON, the mistake comes as a JSON object on standard output too.
    const bool json = std::find(c.arguments.begin(), c.arguments.end(), "--json") != c.arguments.end();
    if (json) {
      EXPECT_TRUE(parsed.output.starts_with("{\"error\":\"")) << parsed.output;
      EXPECT_NE(parsed.output.find(c.says), std::string::npos) << parsed.output;
      EXPECT_TRUE(parsed.output.ends_with("\",\"status\":3}\n")) << parsed.output;
    } else {
      // Without --json a mistake goes only to the error text, and output stays empty.
      EXPECT_TRUE(parsed.output.empty());
    }
  }
}

TEST(CliOptionsTest, ReadTakesItsChipsAndOptionsInAnyOrder) {
  // Chips are mixed in among options. "VT-0303-67" uses a hyphen and is kept as given, and
  // lowercase "com3" still gives COM number 3.
  const CliArguments parsed = ParseCliArguments(
      {"--link-ok", "read", "VT-0101 21", "--times", "3", "VT-0303-67", "--keep", "--json", "--port", "com3"});
  ASSERT_TRUE(parsed.request);
  const CliRequest& request = *parsed.request;
  EXPECT_EQ(request.command, CliCommand::Read);
  EXPECT_EQ(request.chips, (std::vector<std::string>{"VT-0101 21", "VT-0303-67"}));
  EXPECT_EQ(request.times, 3);
  EXPECT_TRUE(request.keep && request.json && request.linkOk && !request.quiet);
  ASSERT_TRUE(request.port);
  EXPECT_EQ(request.port->comNumber, 3);
}

TEST(CliOptionsTest, PortIsAComNumberOrADevice) {
  const CliArguments device = ParseCliArguments({"connect", "--port", "/dev/ttyUSB0"});
  ASSERT_TRUE(device.request && device.request->port);
  // A device path gives comNumber 0 and keeps the path in device.
  EXPECT_EQ(device.request->port->comNumber, 0);
  EXPECT_EQ(device.request->port->device, "/dev/ttyUSB0");
  const CliArguments last = ParseCliArguments({"connect", "--port", "COM255"});
  ASSERT_TRUE(last.request && last.request->port);
  EXPECT_EQ(last.request->port->comNumber, 255);
  // Without --port the request has no port at all, rather than a default one.
  EXPECT_FALSE(ParseCliArguments({"connect"}).request->port);
}

TEST(CliOptionsTest, HelpListsTheCommandsAndExitStatuses) {
  // --help after a command still gives help: no request and status kStatusDone.
  const CliArguments help = ParseCliArguments({"read", "--help"});
  EXPECT_FALSE(help.request);
  EXPECT_EQ(help.status, kStatusDone);
  // The padded numbers such as "  0 " match the rows of the exit status table rather than digits
  // anywhere in the text.
  for (const char* part : {"connect", "list", "read CHIP...", "ramtest CHIP", "verify CHIP FILE", "identify FILE", "import CHIP FILE",
                           "add-known MODEL [PART...]", "flash FILE.hex", "--link-ok", "  0 ", "  1 ", "  2 ",
                           "  3 ", "  130 "}) {
    EXPECT_NE(help.output.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(ParseCliArguments({"--version"}).output, "vantrel-cli v081022\n");
}

}  // namespace
}  // namespace vantrel
