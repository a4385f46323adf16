// Whole RAM tests against the simulator's own board, cut into arrivals in
// every way, with failing registers and the board's faults.

#include "board/loopback_rig.h"
#include "board/ram_test.h"
#include "test_chips.h"

namespace vantrel::loopback {
namespace {

using Kind = fakes::ScriptedMessages::Kind;
using Lines = std::vector<std::string>;

// Runs whole "Check RAM" tests through the loopback rig against the simulator's board, with bytes
// split into arrivals in different ways, chosen registers failing and injected faults. Board
// builds the simulator settings, and Expected builds the full log of a test. StartBoard starts the
// board, then makes a fresh RamTest on the rig's cycle and adds it as a transaction. Click must
// come after that, with the chip's start and size and the reduced flag.
boardsim::BoardSettings Board(std::set<int> failing, const char* fault = nullptr, std::uint64_t seed = 11) {
  boardsim::BoardSettings settings;
  settings.failingRegisters = std::move(failing);
  settings.seed = seed;
  if (fault) {
    // AddFault returns nullopt when it accepts the fault text. Otherwise the check fails, naming
    // the text, and the settings are still returned.
    EXPECT_EQ(boardsim::AddFault(fault, settings.faults), std::nullopt) << fault;
  }
  return settings;
}

// The lines of a whole test of registers 0..last with `failing` reading wrong.
Lines Expected(int bank, int size, int last, const std::set<int>& failing) {
  char sizeHex[8];
  // %02X gives two uppercase hex digits, so a size of 0x0C prints as "0C".
  std::snprintf(sizeHex, sizeof sizeHex, "%02X", size);
  Lines lines{"Cmd: Check Data... >OK", "", "RAM Memory Bank: " + std::to_string(bank) + ",   Size = $" + sizeHex,
              "", "Pass 1 - Write $A5", ""};
  for (int pass = 0; pass < 2; ++pass) {
    for (int n = 0; n <= last; ++n) lines.push_back("Writing: " + std::to_string(n));
    lines.push_back("");
    for (int n = 0; n <= last; ++n) {
      // Numbers below 10 get one extra space, so "Reading: 3   Fail" lines up with "Reading: 12
      // OK".
      lines.push_back("Reading: " + std::to_string(n) + "  " + (n < 10 ? " " : "") + (failing.count(n) ? "Fail" : "OK"));
    }
    // The pass 2 header appears only between the passes, never after the second.
    if (pass == 0) lines.insert(lines.end(), {"", "Pass 2 - Write $5A", ""});
  }
  lines.push_back("");
  lines.push_back(failing.empty() ? "Completed - RAM Test Passed" : "Completed - RAM Test Failed");
  lines.push_back("");
  return lines;
}

class RamTestLoopbackTest : public LoopbackFixture {
 protected:
  void StartBoard(boardsim::BoardSettings settings) {
    Start(std::move(settings));
    // emplace replaces any RamTest from an earlier case, so each case runs on one built for the
    // cycle that Start has just set up.
    ramTest.emplace(rig().cycle);
    rig().cycle.AddTransaction(*ramTest);
  }
  void Click(int ramStart, int ramSize, bool reduced) {
    rig().Command([&] { return ramTest->WDbuttClick(fakes::RamChip(ramStart, ramSize), reduced, VoltageCheck{}); });
  }

  std::optional<RamTest> ramTest;
};

TEST_F(RamTestLoopbackTest, AWholeTestLogsBothPassesAndItsVerdictHoweverTheBytesArrive) {
  struct Case {
    const char* name;
    // failing holds board addresses, while failingShown holds register numbers within the bank.
    // For example, 0x13 in the bank starting at 0x10 shows as 3, and 0x1C as 12.
    std::set<int> failing;  // register addresses on the board
    int ramStart;
    int ramSize;
    bool reduced;
    Arrivals arrivals;
    std::set<int> failingShown;
  };
  // In the reduced case the last register is 8, so 0x1C (register 12) is never read and only
  // register 3 fails. Bank 0x20 holds neither failing address and passes.
  const Case cases[] = {
      {"passing, whole writes", {}, 0x10, 0x10, false, {}, {}},
      {"failing register 13 of bank 1, bytewise", {0x13}, 0x10, 0x10, false, Arrivals::InPieces(1), {3}},
      {"another bank passes", {0x13}, 0x20, 0x10, false, Arrivals::InRandomPieces(5), {}},
      {"reduced, random pieces", {0x13, 0x1C}, 0x10, 0x0C, true, Arrivals::InRandomPieces(77), {3}},
      {"full, the same registers", {0x13, 0x1C}, 0x10, 0x10, false, Arrivals::InPieces(2), {3, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartBoard(Board(c.failing));
    rig().arrivals = c.arrivals;
    Click(c.ramStart, c.ramSize, c.reduced);
    ASSERT_TRUE(rig().RunUntilIdle());
    // The bank number is the start divided by 16: 0x10 gives 1 and 0x20 gives 2.
    EXPECT_EQ(rig().log.lines, Expected(c.ramStart / 16, c.ramSize,
                                        c.reduced ? 8 : 15, c.failingShown));
    // The board gets 3, then the start, then the reduced flag as 0 or 1, then the size, and
    // finally the closing 4.
    EXPECT_EQ(rig().board.Received(),
              boardsim::Bytes({3, static_cast<std::uint8_t>(c.ramStart),
                               static_cast<std::uint8_t>(c.reduced), static_cast<std::uint8_t>(c.ramSize), 4}));
    EXPECT_TRUE(rig().board.Idle());
    CheckBoard();
  }
}

TEST_F(RamTestLoopbackTest, AWrongAcknowledgementAtAnyStepEndsInStop) {
  // Steps 0 to 3 line up with states 1120 to 1123, as the error line's index shows.
  for (int step = 0; step <= 3; ++step) {
    SCOPED_TRACE(step);
    StartBoard(Board({}, ("wrong-ack=" + std::to_string(step)).c_str()));
    Click(0x10, 0x10, false);
    ASSERT_TRUE(rig().RunUntilIdle());
    const Lines& lines = rig().log.lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR: Received invalid data at index: " + std::to_string(1120 + step)),
              lines.end());
    // The stop line is third from the end of the log.
    EXPECT_EQ(lines.at(lines.size() - 3), "Trying to stop operating hardware functions... >OK");
    EXPECT_EQ(rig().board.Received().back(), 4);
    CheckBoard();
  }
}

TEST_F(RamTestLoopbackTest, ABoardThatFallsSilentOrEndsWronglyIsReported) {
  StartBoard(Board({}, "stall-after=20"));
  Click(0x10, 0x10, false);
  // The time-out raises a message box, which the scripted messages must be told to expect.
  rig().messages.Expect(Kind::Message);
  ASSERT_TRUE(rig().RunUntilIdle());
  // The board went silent during the passes, so the time-out names state 1124.
  EXPECT_EQ(rig().log.lines.at(rig().log.lines.size() - 2), "ERROR: Communications reception timed out at index: 1124");
  EXPECT_EQ(rig().log.lines.at(rig().log.lines.size() - 4), "Reading: 3   OK");  // 16 writes and 4 reads

  // A wrong final byte gives one invalid-data error at state 1125 and no verdict of a passed test.
  StartBoard(Board({}, "wrong-final=9"));
  Click(0x10, 0x10, false);
  ASSERT_TRUE(rig().RunUntilIdle());
  const Lines& lines = rig().log.lines;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ERROR: Received invalid data at index: 1125"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Completed - RAM Test Passed"), 0);
}

TEST_F(RamTestLoopbackTest, ABoardThatHangsUpMidTestLeavesTheLinesItSentAndTimesOut) {
  StartBoard(Board({}, "hangup-after=10"));  // four acknowledgements, six status bytes
  Click(0x10, 0x10, false);
  rig().messages.Expect(Kind::Message);
  ASSERT_TRUE(rig().RunUntilIdle());
  const Lines& lines = rig().log.lines;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Writing: 5"), 1);
  // The hang-up is logged once, and the port is left closed.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ERROR: Communication port not active"), 1);
  EXPECT_FALSE(rig().port.open);
}

}  // namespace
}  // namespace vantrel::loopback
