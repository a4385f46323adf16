// "Check RAM" on the fakes, with the board's bytes cut by hand: the
// parameters sent, the header, the status bytes of the passes and the end.

#include "board/ram_test.h"

#include "command_cycle_fixture.h"
#include "test_chips.h"

namespace vantrel {
namespace {

using Lines = std::vector<std::string>;
using Kind = fakes::ScriptedMessages::Kind;

// Drives "Check RAM" through the command cycle fakes, feeding the board's replies by hand. The
// fixture adds ramTest to the cycle as a transaction, and each test then clicks WDbuttClick and
// answers with Receive. The state moves through 1120 to 1123 for the parameters and their
// acknowledgements, 1124 for the passes and 1125 for the end, or kStateStop after a bad reply.
// StartPasses does the click and the four acknowledgements, then marks the log, so NewLines
// returns only lines from the passes on.
class RamTestTest : public CommandCycleFixture {
 protected:
  // The member initialiser has already built ramTest on rig.cycle before this body runs, so the
  // transaction added here is a complete object.
  RamTestTest() { rig.cycle.AddTransaction(ramTest); }

  // Clicks "Check RAM" and acknowledges every parameter, up to the passes.
  void StartPasses(int ramStart, int ramSize, bool reduced) {
    rig.Command([&] { return ramTest.WDbuttClick(fakes::RamChip(ramStart, ramSize), reduced, VoltageCheck{}); });
    // Four acknowledgements cover the three parameters and the header, which leaves the test in
    // state 1124.
    for (int i = 0; i < 4; ++i) rig.Receive(Bytes({3}));
    ExpectRunning(1124);
    MarkLog();
  }

  RamTest ramTest{rig.cycle};
};

TEST_F(RamTestTest, SendsTheLowBytesOfItsParametersOneAcknowledgementAtATime) {
  struct Case {
    int ramStart;
    int ramSize;
    bool reduced;
    std::string sent;
    std::string bankLine;
  };
  const Case cases[] = {
      {0x10, 0x10, false, Bytes({3, 0x10, 0, 0x10}), "RAM Memory Bank: 1,   Size = $10"},
      {0x00, 0x08, true, Bytes({3, 0x00, 1, 0x08}), "RAM Memory Bank: 0,   Size = $08"},
      {0x3F, 0x10, false, Bytes({3, 0x3F, 0, 0x10}), "RAM Memory Bank: 3,   Size = $10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bankLine);
    rig.port.sent.clear();
    rig.log.Clear();
    rig.Command([&] { return ramTest.WDbuttClick(fakes::RamChip(c.ramStart, c.ramSize), c.reduced, VoltageCheck{}); });
    EXPECT_EQ(rig.log.lines, Lines{"Cmd: Check Data..."});
    // Each acknowledgement lets exactly one more byte out: after the click only the first is sent,
    // and the i-th acknowledgement releases byte i.
    for (std::size_t i = 1; i < c.sent.size(); ++i) {
      EXPECT_EQ(rig.port.sent, c.sent.substr(0, i));
      rig.Receive(Bytes({3}));
    }
    EXPECT_EQ(rig.port.sent, c.sent);
    // The fourth acknowledgement produces the header lines, but no byte is sent for it.
    rig.Receive(Bytes({3}));
    EXPECT_EQ(rig.port.sent, c.sent);  // the header needs no byte
    EXPECT_EQ(rig.log.lines,
              (Lines{"Cmd: Check Data... >OK", "", c.bankLine, "", "Pass 1 - Write $A5", ""}));
    ExpectRunning(1124);
    // 0xC0 ends the passes, and 4 then returns the cycle to idle, ready for the next case.
    rig.Receive(Bytes({0xC0}));
    rig.Receive(Bytes({4}));
    ExpectIdle();
  }
}

TEST_F(RamTestTest, StatusBytesAreLoggedAndTheEndOfThePassesSendsStop) {
  StartPasses(0x10, 0x10, false);
  // Two status bytes in one arrival are both logged, in order.
  rig.Receive(Bytes({0xF0, 0x05}));
  rig.Receive(Bytes({0xC0}));
  EXPECT_EQ(NewLines(), (Lines{"Writing: 0", "Reading: 5   OK"}));
  // The 0xC0 makes the test send the stop and wait in state 1125, with no bytes left buffered.
  EXPECT_EQ(rig.port.sent.back(), cmdStop);
  ExpectRunning(1125);
  EXPECT_TRUE(rig.cycle.Buffered().empty());

  rig.Receive(Bytes({4}));
  // With no Fail line, the verdict is that the test passed.
  EXPECT_EQ(NewLines(), (Lines{"Writing: 0", "Reading: 5   OK", "", "Completed - RAM Test Passed", ""}));
  ExpectIdle();
}

TEST_F(RamTestTest, AWrongReadMarksItsLineAndFailsTheTest) {
  StartPasses(0x10, 0x10, false);
  // In this one arrival, bytes are logged up to 0xC0. For example, 0x0C gives "Reading: 12  OK"
  // and 0x9C gives "Reading: 12  Fail".
  rig.Receive(Bytes({0x83, 0x0C, 0x9C, 0xEE, 0xD1, 0x7A, 0xC0, 4}));
  EXPECT_EQ(NewLines(), (Lines{"Reading: 3   Fail", "Reading: 12  OK", "Reading: 12  Fail", "Reading: 14  Fail",
                               "Reading: 1   Fail", "Reading: 10  OK"}));
  ExpectRunning(1125);  // the 4 after C0 in the same arrival was dropped
  rig.Receive(Bytes({4}));
  // A single Fail anywhere makes the verdict that the test failed.
  EXPECT_EQ(rig.log.lines.at(rig.log.lines.size() - 2), "Completed - RAM Test Failed");
}

TEST_F(RamTestTest, PassTwoIsAnnouncedOnceAfterTheLastRegisterOfTheTest) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "full");
    const int last = reduced ? 8 : 15;
    StartPasses(0x20, 0x10, reduced);
    std::string pass;
    // Writes are sent as 0xF0 | n and reads as n itself, following the expected lines below.
    for (int n = 0; n <= last; ++n) pass.push_back(static_cast<char>(0xF0 | n));
    for (int n = 0; n <= last; ++n) pass.push_back(static_cast<char>(n));
    // The second pass without its first write, and the last register read
    // once more in its place.
    rig.Receive(pass + pass.substr(1));
    // An extra read of the last register after pass 2 adds one more read line. It does not bring a
    // second "Pass 2" header.
    rig.Receive(Bytes({last}));

    Lines expected;
    for (int round = 0; round < 2; ++round) {
      // Round one's writes start at 1, because pass.substr(1) dropped the first write of pass 2.
      for (int n = round; n <= last; ++n) expected.push_back("Writing: " + std::to_string(n));
      expected.push_back("");
      for (int n = 0; n <= last; ++n) expected.push_back("Reading: " + std::to_string(n) + (n < 10 ? "   OK" : "  OK"));
      if (round == 0) expected.insert(expected.end(), {"", "Pass 2 - Write $5A", ""});
    }
    expected.push_back(reduced ? "Reading: 8   OK" : "Reading: 15  OK");
    EXPECT_EQ(NewLines(), expected);
    rig.Receive(Bytes({0xC0}));
    rig.Receive(Bytes({4}));
    ExpectIdle();
  }
}

TEST_F(RamTestTest, OnlyTheLastByteOfTheEndDecides) {
  struct Case {
    std::string bytes;
    bool stopped;
  };
  // Only the last byte of the arrival after 0xC0 counts: {7, 4} ends cleanly, while {4, 7} and {3}
  // are invalid at state 1125 and lead to a stop.
  const Case cases[] = {
      {Bytes({4}), true},
      {Bytes({7, 4}), true},
      {Bytes({4, 7}), false},
      {Bytes({3}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    StartPasses(0x10, 0x10, false);
    rig.Receive(Bytes({0xC0}));
    rig.Receive(c.bytes);
    if (c.stopped) {
      EXPECT_EQ(NewLines(), (Lines{"", "Completed - RAM Test Passed", ""}));
      ExpectIdle();
    } else {
      EXPECT_EQ(NewLines(), (Lines{"", "ERROR: Received invalid data at index: 1125", "",
                                   "Trying to stop operating hardware functions..."}));
      ExpectRunning(kStateStop);
      // The stop is acknowledged so that the next case starts from idle.
      rig.Receive(Bytes({4}));
    }
  }
}

TEST_F(RamTestTest, AWrongAcknowledgementOfAnyParameterStopsTheBoard) {
  // A wrong byte (2) at state s comes after s - 1120 good acknowledgements.
  for (int state = 1120; state <= 1123; ++state) {
    SCOPED_TRACE(state);
    rig.Command([&] { return ramTest.WDbuttClick(fakes::RamChip(0x10, 0x10), false, VoltageCheck{}); });
    for (int i = 1120; i < state; ++i) rig.Receive(Bytes({3}));
    const std::size_t sentBefore = rig.port.sent.size();
    rig.Receive(Bytes({2}));
    EXPECT_EQ(rig.log.lines.at(rig.log.lines.size() - 3), "ERROR: Received invalid data at index: " + std::to_string(state));
    // After the wrong acknowledgement, only the stop byte goes out.
    EXPECT_EQ(rig.port.sent.substr(sentBefore), Bytes({cmdStop}));
    ExpectRunning(kStateStop);
    rig.Receive(Bytes({4}));
    ExpectIdle();
  }
}

TEST_F(RamTestTest, TheHeaderTakesItsAcknowledgementWhenThePassesFollowInTheSameArrival) {
  rig.Command([&] { return ramTest.WDbuttClick(fakes::RamChip(0x10, 0x10), false, VoltageCheck{}); });
  for (int i = 0; i < 3; ++i) rig.Receive(Bytes({3}));
  MarkLog();
  // The header's acknowledgement arrives together with the pass bytes and 0xC0. The header lines
  // still come before the pass lines, and the state reaches 1125.
  rig.Receive(Bytes({3, 0xF0, 0x00, 0xC0}));
  EXPECT_EQ(rig.log.lines.front(), "Cmd: Check Data... >OK");
  EXPECT_EQ(NewLines(), (Lines{"", "RAM Memory Bank: 1,   Size = $10", "",
                               "Pass 1 - Write $A5", "", "Writing: 0", "Reading: 0   OK"}));
  ExpectRunning(1125);

  // Bytes that do not start with the acknowledgement are an invalid reply
  // at once, whatever follows.
  rig.Receive(Bytes({4}));
  rig.Command([&] { return ramTest.WDbuttClick(fakes::RamChip(0x10, 0x10), false, VoltageCheck{}); });
  for (int i = 0; i < 3; ++i) rig.Receive(Bytes({3}));
  // At state 1123 the arrival has no leading acknowledgement, so it is rejected at once.
  rig.Receive(Bytes({0xF0, 0x00}));
  ExpectRunning(kStateStop);
  EXPECT_EQ(rig.log.lines.at(rig.log.lines.size() - 3), "ERROR: Received invalid data at index: 1123");
}

TEST_F(RamTestTest, NothingIsSentWhenThePortIsClosedABoardCommandRunsOrTheVoltageQuestionIsCancelled) {
  // nullopt answers the voltage question as Cancel, so the click asks once and sends nothing.
  rig.voltage.answer = std::nullopt;  // Cancel
  rig.Command([&] { return ramTest.WDbuttClick(fakes::RamChip(0x10, 0x10), false, rig.setting.Asking()); });
  EXPECT_EQ(rig.voltage.asked.size(), 1u);

  rig.port.open = false;
  // With the port closed, the click logs only the not-active line and asks no question.
  rig.Command([&] { return ramTest.WDbuttClick(fakes::RamChip(0x10, 0x10), false, rig.setting.Asking()); });
  EXPECT_EQ(rig.log.lines, Lines{kPortNotActive});

  rig.port.open = true;
  // The mode click starts a board command, so this RAM check is refused while it runs.
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  rig.Command([&] { return ramTest.WDbuttClick(fakes::RamChip(0x10, 0x10), false, rig.setting.Asking()); });
  EXPECT_EQ(rig.voltage.asked.size(), 1u);  // not asked while the port or a command stands in the way
  // The only byte sent is cmdInit from the mode click.
  EXPECT_EQ(rig.port.sent, Bytes({cmdInit}));
}

// Fields beyond the dialog's ranges (a definition written elsewhere) stop the
// test before the question, with the dialog's message; a port lost while the
// question was open stops it after.
TEST_F(RamTestTest, FieldsOutOfRangeOrAPortLostDuringTheQuestionSendNothing) {
  struct Case {
    int ramStart;
    int ramSize;
    bool reduced;
    const char* message;
  };
  // A start of 0x3F is accepted (see the last click below) but 0x40 is not, and a size of 0x11 or
  // -1 is refused.
  const Case cases[] = {
      {0x40, 0x10, false, "ERROR: Invalid RAM start address"},
      {0xFFFF, 0xFFFF, false, "ERROR: Invalid RAM start address"},
      {0x3F, 0x11, true, "ERROR: Invalid RAM word size"},
      {0x10, -1, false, "ERROR: Invalid RAM word size"},
  };
  for (const Case& c : cases) {
    // Each refusal shows a message box, so one is expected per case.
    rig.messages.Expect(Kind::Message);
    rig.Command([&] { return ramTest.WDbuttClick(fakes::RamChip(c.ramStart, c.ramSize), c.reduced, rig.setting.Asking()); });
    EXPECT_EQ(rig.messages.shown.back(), c.message);
  }
  EXPECT_TRUE(rig.voltage.asked.empty());

  // Closing the port while the question is open makes the click check the port again after the
  // answer. It logs the not-active line, sends nothing and stays idle.
  rig.voltage.onAsk = [&] { rig.port.open = false; };
  rig.Command([&] { return ramTest.WDbuttClick(fakes::RamChip(0x3F, 0x10), false, rig.setting.Asking()); });
  EXPECT_EQ(rig.voltage.asked.size(), 1u);
  EXPECT_EQ(rig.log.lines, Lines{kPortNotActive});
  EXPECT_TRUE(rig.port.sent.empty());
  ExpectIdle();
}

}  // namespace
}  // namespace vantrel
