// Whole exchanges of PC Connect and Stop with the simulator's own board, its
// replies and its faults, through the loopback rig.

#include <gtest/gtest-spi.h>

#include "board/loopback_rig.h"

namespace vantrel::loopback {
namespace {

using Kind = fakes::ScriptedMessages::Kind;
using Lines = std::vector<std::string>;

std::string Sent(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

boardsim::BoardSettings WithFault(const char* fault, std::uint64_t seed = 7) {
  boardsim::BoardSettings settings;
  settings.version = 42;
  settings.seed = seed;
  if (fault) {
    EXPECT_EQ(boardsim::AddFault(fault, settings.faults), std::nullopt) << fault;
  }
  return settings;
}

constexpr const char* kTimedOut10 = "ERROR: Communications reception timed out at index: 10";

using LoopbackTest = LoopbackFixture;

TEST_F(LoopbackTest, PcConnectLogsTheVersionTheBoardTells) {
  Start(WithFault(nullptr));
  rig().Command([&] { return rig().cycle.modeButtClick(); });
  EXPECT_EQ(rig().cycle.State(), kStatePcConnect);
  EXPECT_FALSE(rig().window.panelEnabled);
  ASSERT_TRUE(rig().RunUntilIdle());

  ExpectIdle();
  EXPECT_EQ(rig().log.lines, (Lines{"Query: PC Connect... >OK", "", "Software Version         = 42", ""}));
  EXPECT_EQ(rig().port.sent, Sent({cmdInit}));
  EXPECT_EQ(rig().board.Received(), boardsim::Bytes({cmdInit}));
}

// However the reply is cut on its way, PC Connect reads the version.
TEST_F(LoopbackTest, PcConnectReadsTheVersionFromAnyCutOfTheReply) {
  struct Case {
    const char* name;
    const char* fault;
    Arrivals arrivals;
  };
  const Case cases[] = {
      {"one byte an arrival", nullptr, Arrivals::InPieces(1)},
      {"random pieces", nullptr, Arrivals::InRandomPieces(99)},
      {"split reply with a pause", "split-reply=150", {}},
      {"split reply, bytewise", "split-reply=1500", Arrivals::InPieces(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(WithFault(c.fault));
    rig().arrivals = c.arrivals;
    rig().Command([&] { return rig().cycle.modeButtClick(); });
    ASSERT_TRUE(rig().RunUntilIdle());
    EXPECT_EQ(rig().log.lines.at(2), "Software Version         = 42");
    EXPECT_TRUE(rig().messages.shown.empty());
    CheckBoard();
  }
}

TEST_F(LoopbackTest, SilentBoardEndsPcConnectByTimeOutAfterTwoSeconds) {
  Start(WithFault("silence"));
  rig().Command([&] { return rig().cycle.modeButtClick(); });
  rig().Run(1900ms);
  EXPECT_EQ(rig().cycle.State(), kStatePcConnect);

  rig().messages.Expect(Kind::Message);
  rig().Run(100ms);

  ExpectIdle();
  EXPECT_EQ(rig().log.lines, (Lines{"Query: PC Connect... >FAIL", "", kTimedOut10, ""}));
}

TEST_F(LoopbackTest, WrongFirstByteStopsTheBoardWhichConfirms) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    Start(WithFault("wrong-first-byte", seed));
    rig().Command([&] { return rig().cycle.modeButtClick(); });
    ASSERT_TRUE(rig().RunUntilIdle());

    EXPECT_EQ(rig().log.lines,
              (Lines{"Query: PC Connect... >FAIL", "", "ERROR: Received invalid data at index: 10", "",
                     "Trying to stop operating hardware functions... >OK", "", ""}));
    EXPECT_EQ(rig().board.Received(), boardsim::Bytes({cmdInit, cmdStop}));
    CheckBoard();
  }
}

// The Stop that follows is answered twice as well: its last byte is the 4.
TEST_F(LoopbackTest, DoubledReplyIsTooLongAndAnInvalidReplyAtOnce) {
  Start(WithFault("double-reply"));
  rig().Command([&] { return rig().cycle.modeButtClick(); });
  ASSERT_TRUE(rig().RunUntilIdle());
  EXPECT_EQ(rig().log.lines, (Lines{"Query: PC Connect... >FAIL", "", "ERROR: Received invalid data at index: 10", "",
                                    "Trying to stop operating hardware functions... >OK", "", ""}));
}

TEST_F(LoopbackTest, HangUpMidReplyClosesThePortReportsItOnceAndTheCommandTimesOut) {
  Start(WithFault("hangup-after=1"));
  rig().Command([&] { return rig().cycle.modeButtClick(); });
  rig().messages.Expect(Kind::Message);
  ASSERT_TRUE(rig().RunUntilIdle());

  EXPECT_FALSE(rig().port.IsOpen());
  EXPECT_EQ(rig().log.lines, (Lines{"Query: PC Connect...", kPortNotActive, "", kTimedOut10, ""}));
  EXPECT_EQ(rig().window.portLabel, "???");

  // Later commands only report the closed port; nothing reaches the board.
  rig().log.Clear();
  rig().Command([&] { return rig().cycle.modeButtClick(); });
  rig().Command([&] { return rig().cycle.stopButtClick(); });
  EXPECT_EQ(rig().log.lines, (Lines{kPortNotActive, kPortNotActive}));
  EXPECT_EQ(rig().board.Received(), boardsim::Bytes({cmdInit}));
}

TEST_F(LoopbackTest, StopWhileIdleIsConfirmedByTheBoard) {
  rig().Command([&] { return rig().cycle.stopButtClick(); });
  ASSERT_TRUE(rig().RunUntilIdle());
  EXPECT_EQ(rig().log.lines, (Lines{"Cmd: Stop all... >OK", "", ""}));
  EXPECT_EQ(rig().board.Received(), boardsim::Bytes({cmdStop}));
  EXPECT_TRUE(rig().board.Idle());
}

// The close comes before the PC Connect reply has arrived: Stop goes out, the
// reply ends Stop, the board's own confirmation arrives while idle, and the
// window closes at the next tick.
TEST_F(LoopbackTest, CloseDuringPcConnectStopsAndClosesAfterTheBoardAnswers) {
  rig().Command([&] { return rig().cycle.modeButtClick(); });
  EXPECT_FALSE(rig().driver.CloseQuery());
  rig().Run(1s);

  EXPECT_EQ(rig().window.closeCalls, 1);
  EXPECT_EQ(rig().board.Received(), boardsim::Bytes({cmdInit, cmdStop}));
  EXPECT_TRUE(rig().messages.shown.empty());
}

// The rig is only as strict as the board: a byte the board did not expect
// must fail the test that sent it.
TEST_F(LoopbackTest, AByteTheBoardDidNotExpectFailsTheTest) {
  static LoopbackTest* self;
  self = this;
  rig().port.PutChar(0x55);
  EXPECT_NONFATAL_FAILURE(self->CheckBoard(), "unexpected byte 0x55 (85) at offset 0 while idle");
  Start({});  // a fresh board for the check at the end
}

}  // namespace
}  // namespace vantrel::loopback
