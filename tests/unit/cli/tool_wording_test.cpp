#include "cli/tool_wording.h"

#include <gtest/gtest.h>

#include "platform/port_trouble.h"

namespace vantrel {
namespace {

// Every hint the port's troubles give, in the tool's words: no button of the
// window is left, and what the user does instead is named.
TEST(ToolWordingTest, PortHintsNameNoButton) {
  const ToolWording wording;
  for (const PortTrouble trouble : {PortTrouble::PermissionDenied, PortTrouble::HeldByAnotherProgram, PortTrouble::Gone}) {
    PortOpenFailure failure{"/dev/ttyUSB0", "reason", "dialout", trouble, {}};
    const std::vector<std::string> hints = PortTroubleHints(failure);
    ASSERT_FALSE(hints.empty());
    for (const std::string& hint : hints) {
      const std::string worded = wording.Word(hint);
      EXPECT_EQ(worded.find('['), std::string::npos) << worded;
      EXPECT_TRUE(worded.find("run the command again") != std::string::npos || worded.find("--port") != std::string::npos ||
                  worded.find("usermod") != std::string::npos)
          << worded;
    }
  }
}

TEST(ToolWordingTest, TheBoardsHintsNameTheToolsCommands) {
  const ToolWording wording;
  EXPECT_EQ(wording.Word("Make sure the board is turned on, and try [PC Connect]\r\r"),
            "Make sure the board is turned on, and run vantrel-cli connect\r\r");
  EXPECT_EQ(wording.Word("A new re-flash is needed: press [Re-Flash] again to send the whole firmware"),
            "A new re-flash is needed: run vantrel-cli flash again to send the whole firmware");
}

// A device given with --port is named as that path; a COM port as before.
TEST(ToolWordingTest, AGivenDeviceIsNamedAsItsPath) {
  ToolWording wording;
  const std::string silent = SilentPortLine(1, "/dev/nonexist");
  EXPECT_EQ(wording.Word("COM1 is /dev/nonexist: No such file or directory"), "COM1 is /dev/nonexist: No such file or directory");
  wording.NameDevice(1, "/dev/nonexist");
  EXPECT_EQ(wording.Word("COM1 is /dev/nonexist: No such file or directory"), "/dev/nonexist: No such file or directory");
  EXPECT_TRUE(wording.Word(silent).starts_with("/dev/nonexist opened but did not answer: ")) << wording.Word(silent);
  EXPECT_EQ(wording.Word("COM11 is /dev/ttyS3"), "COM11 is /dev/ttyS3");
}

}  // namespace
}  // namespace vantrel
