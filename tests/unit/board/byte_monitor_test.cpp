// What the board sends while no command runs: logged byte by byte in
// developer mode, dropped otherwise; and the binary digits of those lines.

#include "command_cycle_fixture.h"

namespace vantrel {
namespace {

using ByteMonitorTest = CommandCycleFixture;

// In developer mode the newest byte stays buffered and is logged only when another byte arrives.
// Each logged line gives the value in decimal, two-digit hex and eight binary digits, so 'A' gives
// 65, 41, 01000001.
TEST_F(ByteMonitorTest, ASingleByteWaitsUntilTheNextOneArrives) {
  rig.window.developerMode = true;
  rig.Receive("A");
  EXPECT_TRUE(rig.log.lines.empty());
  EXPECT_EQ(rig.cycle.Buffered(), "A");

  rig.Receive(Bytes({1}));
  EXPECT_EQ(rig.log.lines, std::vector<std::string>{"65 41 01000001"});
  EXPECT_EQ(rig.cycle.Buffered(), Bytes({1}));
}

// Four bytes arrive at once. The first three are logged in arrival order and 7 stays buffered. The
// cycle stays idle and nothing is sent.
TEST_F(ByteMonitorTest, ABurstLogsAllButTheNewestOldestFirst) {
  rig.window.developerMode = true;
  rig.Receive(Bytes({0, 255, 10, 7}));
  EXPECT_EQ(rig.log.lines, (std::vector<std::string>{"0 00 00000000", "255 FF 11111111", "10 0A 00001010"}));
  EXPECT_EQ(rig.cycle.Buffered(), Bytes({7}));
  EXPECT_EQ(rig.cycle.State(), kStateIdle);
  EXPECT_TRUE(rig.port.sent.empty());
}

TEST_F(ByteMonitorTest, OutsideDeveloperModeBytesWhileIdleAreDropped) {
  rig.Receive(Bytes({65, 66, 67}));
  rig.Receive(Bytes({68}));
  EXPECT_TRUE(rig.log.lines.empty());
  EXPECT_TRUE(rig.cycle.Buffered().empty());
}

// The version line is expected to read 3, from the command's reply bytes 1 and 3, so the held 'Z'
// is not taken as part of the reply.
TEST_F(ByteMonitorTest, AHeldByteIsDroppedWhenACommandStarts) {
  rig.window.developerMode = true;
  rig.Receive("Z");
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  rig.Receive(Bytes({1, 3}));
  EXPECT_EQ(rig.log.lines.at(2), "Software Version         = 3");
}

// The cases cover zero and negative lengths, which still give at least one digit, and values wider
// than the length: 300 gives nine digits. They also cover -1, which gives all 32 bits.
TEST(NumToBinaryTest, DigitsArePaddedToTheLengthButNeverCut) {
  struct Case {
    int value;
    int length;
    const char* digits;
  };
  const Case cases[] = {
      {5, 8, "00000101"},   {0, 8, "00000000"},  {300, 8, "100101100"}, {255, 8, "11111111"},
      {0, 0, "0"},          {0, -3, "0"},        {6, 0, "110"},         {6, -1, "110"},
      {1, 1, "1"},          {2, 1, "10"},        {-1, 8, "11111111111111111111111111111111"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumToBinary(c.value, c.length), c.digits) << c.value << ", " << c.length;
  }
}

}  // namespace
}  // namespace vantrel
