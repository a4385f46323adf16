// Stop, from idle and from a running command, and the close request that
// waits for the board to confirm Stop.

#include "command_cycle_fixture.h"

namespace vantrel {
namespace {

using StopAndCloseTest = CommandCycleFixture;
using Kind = fakes::ScriptedMessages::Kind;

// The board answers Stop with 4, after whatever was still in flight; any
// other answer is an invalid reply, and Stop is not sent again.
TEST_F(StopAndCloseTest, StopIsOkOnlyOnTheBoardsFour) {
  const std::string words(kInFlightLimit, static_cast<char>(0x80));
  struct Case {
    const char* name;
    std::vector<std::string> arrivals;
    int ticksToEnd;  // 0: at once
    bool ok;
  };
  const Case cases[] = {
      {"a lone 4", {Bytes({4})}, 0, true},
      {"words in flight, then 4", {Bytes({0x8C, 0x80, 4})}, kQuietTicks, true},
      {"the 4 in a later arrival", {Bytes({0x8C}), Bytes({0x80, 4})}, kQuietTicks, true},
      {"a stop's worth in flight, then 4", {words, Bytes({4})}, kQuietTicks, true},
      {"another byte", {Bytes({7})}, kQuietTicks, false},
      {"bytes without a 4", {Bytes({0xEE, 0x00, 0x7F})}, kQuietTicks, false},
      {"a 4 with more behind it", {Bytes({4, 0x80})}, kQuietTicks, false},
      {"a stop's worth in flight, then no 4", {words, Bytes({0x80})}, kQuietTicks, false},
      {"more than a stop's worth", {words, Bytes({0x80, 0x80})}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig.log.Clear();
    rig.port.sent.clear();
    rig.Command([&] { return rig.cycle.stopButtClick(); });
    EXPECT_EQ(rig.port.sent, Bytes({cmdStop}));
    EXPECT_EQ(rig.log.lines, std::vector<std::string>{"Cmd: Stop all..."});
    for (const std::string& bytes : c.arrivals) rig.Receive(bytes);
    EXPECT_EQ(rig.Ticks(kTimeOutTicks), c.ticksToEnd);

    ExpectIdle();
    using Lines = std::vector<std::string>;
    EXPECT_EQ(rig.log.lines, (c.ok ? Lines{"Cmd: Stop all... >OK", "", ""}
                                   : Lines{"Cmd: Stop all... >FAIL", "", "ERROR: Received invalid data at index: 1150", ""}));
    EXPECT_EQ(rig.port.sent, Bytes({cmdStop}));
    EXPECT_EQ(rig.window.closeCalls, 0);
  }
}

TEST_F(StopAndCloseTest, StopInterruptsARunningCommand) {
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  rig.Command([&] { return rig.cycle.stopButtClick(); });
  ExpectRunning(kStateStop);
  EXPECT_EQ(rig.port.sent, Bytes({cmdInit, cmdStop}));

  rig.Receive(Bytes({4}));

  ExpectIdle();
  EXPECT_EQ(rig.log.lines, (std::vector<std::string>{"Query: PC Connect...", "Cmd: Stop all... >OK", "", ""}));
}

TEST_F(StopAndCloseTest, StopOnAClosedPortLogsAndLeavesTheCommandRunning) {
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  rig.port.open = false;
  MarkLog();
  rig.Command([&] { return rig.cycle.stopButtClick(); });
  ExpectRunning(kStatePcConnect);
  EXPECT_EQ(rig.port.sent, Bytes({cmdInit}));
  EXPECT_EQ(NewLines(), std::vector<std::string>{kPortNotActive});
}

TEST_F(StopAndCloseTest, UnansweredStopEndsByTimeOut) {
  rig.Command([&] { return rig.cycle.stopButtClick(); });
  rig.messages.Expect(Kind::Message);
  EXPECT_EQ(rig.Ticks(kTimeOutTicks + 1), kTimeOutTicks);
  ExpectIdle();
  EXPECT_EQ(rig.log.lines.at(2), "ERROR: Communications reception timed out at index: 1150");
}

TEST_F(StopAndCloseTest, CloseWhileIdleIsGrantedAndSendsNothing) {
  EXPECT_TRUE(rig.driver.CloseQuery());
  EXPECT_EQ(rig.port.sent, "");
  EXPECT_FALSE(rig.cycle.CloseAfterStop());
}

TEST_F(StopAndCloseTest, CloseWhileRunningStopsTheBoardAndClosesOnTheTickAfterItConfirms) {
  rig.Command([&] { return rig.steps.Begin(cmdROMrd, 1105, "Cmd: Read ROM..."); });

  EXPECT_FALSE(rig.driver.CloseQuery());
  EXPECT_TRUE(rig.cycle.CloseAfterStop());
  ExpectRunning(kStateStop);
  EXPECT_EQ(rig.port.sent, Bytes({cmdROMrd, cmdStop}));
  EXPECT_EQ(rig.log.lines.back(), "Cmd: Stop all...");

  rig.Receive(Bytes({cmdStop}));
  EXPECT_EQ(rig.cycle.State(), kStateIdle);
  EXPECT_FALSE(rig.cycle.CloseAfterStop());
  EXPECT_TRUE(rig.cycle.CloseDue());
  EXPECT_TRUE(rig.window.timerEnabled);
  EXPECT_EQ(rig.window.closeCalls, 0);

  EXPECT_EQ(rig.Ticks(5), 1);
  EXPECT_EQ(rig.window.closeCalls, 1);
  EXPECT_FALSE(rig.window.timerEnabled);
}

TEST_F(StopAndCloseTest, CloseStaysWithASilentBoardAndTheNextCloseIsGranted) {
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  EXPECT_FALSE(rig.driver.CloseQuery());

  rig.messages.Expect(Kind::Message);
  rig.Ticks(kTimeOutTicks);
  ExpectIdle();
  EXPECT_EQ(rig.window.closeCalls, 0);

  EXPECT_TRUE(rig.driver.CloseQuery());
}

TEST_F(StopAndCloseTest, AGivenUpCloseDoesNotCloseTheWindowOnALaterStop) {
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  rig.driver.CloseQuery();
  rig.messages.Expect(Kind::Message);
  rig.Ticks(kTimeOutTicks);

  rig.Command([&] { return rig.cycle.stopButtClick(); });
  rig.Receive(Bytes({cmdStop}));

  ExpectIdle();
  EXPECT_FALSE(rig.cycle.CloseDue());
  EXPECT_EQ(rig.Ticks(5), 0);
  EXPECT_EQ(rig.window.closeCalls, 0);
}

// The board hung up mid-command: no Stop can reach it, nor its reply the
// program, so the one close is granted.
TEST_F(StopAndCloseTest, CloseWhileRunningOnAClosedPortIsGrantedAtOnce) {
  for (int state : {kStatePcConnect, 1105}) {
    fakes::BoardRig board;
    board.Command([&] { return board.steps.Begin(cmdInit, state, ""); });
    board.port.open = false;
    EXPECT_TRUE(board.driver.CloseQuery()) << state;
    EXPECT_EQ(board.port.sent, Bytes({cmdInit}));
    EXPECT_EQ(board.log.lines, std::vector<std::string>{}) << "no \"port not active\" for the close";
    EXPECT_FALSE(board.cycle.CloseAfterStop());
  }
}

// Stop is outside the panel, so it can end a command before a due tick.
TEST_F(StopAndCloseTest, ADueCloseStillHappensWhenAStopEndsBeforeItsTick) {
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  rig.driver.CloseQuery();
  rig.Receive(Bytes({cmdStop}));
  ASSERT_TRUE(rig.cycle.CloseDue());

  rig.Command([&] { return rig.cycle.stopButtClick(); });
  rig.Receive(Bytes({cmdStop}));
  EXPECT_TRUE(rig.window.timerEnabled);

  rig.Ticks(1);
  EXPECT_EQ(rig.window.closeCalls, 1);
}

// A command started in the 200 ms between the confirmed Stop and the closing
// tick makes the window refuse that close. The refusal is a close request of
// its own: one Stop, then either the board confirms and the window closes, or
// the board stays silent and the command ends by time-out with the window open.
TEST_F(StopAndCloseTest, ARefusedDeferredCloseSendsOneStopAndClosesWhenTheBoardConfirms) {
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  rig.driver.CloseQuery();
  rig.Receive(Bytes({cmdStop}));
  ASSERT_TRUE(rig.cycle.CloseDue());
  rig.Command([&] { return rig.cycle.modeButtClick(); });  // the panel is enabled again before the tick

  EXPECT_EQ(rig.Ticks(1), 1);
  EXPECT_EQ(rig.window.closeCalls, 1);
  EXPECT_FALSE(rig.window.closed);
  EXPECT_FALSE(rig.cycle.CloseDue());
  ExpectRunning(kStateStop);
  rig.Ticks(3);
  EXPECT_EQ(rig.port.sent, Bytes({cmdInit, cmdStop, cmdInit, cmdStop}));

  rig.Receive(Bytes({cmdStop}));
  rig.Ticks(1);
  EXPECT_TRUE(rig.window.closed);
}

TEST_F(StopAndCloseTest, ARefusedDeferredCloseWithASilentBoardEndsByTimeOutAndStaysOpen) {
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  rig.driver.CloseQuery();
  rig.Receive(Bytes({cmdStop}));
  rig.Command([&] { return rig.cycle.modeButtClick(); });

  rig.messages.Expect(Kind::Message);
  EXPECT_EQ(rig.Ticks(100), 1 + kTimeOutTicks);
  ExpectIdle();
  EXPECT_EQ(rig.port.sent, Bytes({cmdInit, cmdStop, cmdInit, cmdStop}));
  EXPECT_EQ(rig.log.lines.at(rig.log.lines.size() - 2),
            "ERROR: Communications reception timed out at index: 1150");
  EXPECT_FALSE(rig.window.closed);
  EXPECT_TRUE(rig.driver.CloseQuery());
}

TEST_F(StopAndCloseTest, ADeferredCloseOnALostPortIsGrantedAtItsTick) {
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  rig.driver.CloseQuery();
  rig.Receive(Bytes({cmdStop}));
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  rig.port.open = false;

  EXPECT_EQ(rig.Ticks(1), 1);
  EXPECT_EQ(rig.window.closeCalls, 1);
  EXPECT_TRUE(rig.window.closed);
  EXPECT_EQ(rig.port.sent, Bytes({cmdInit, cmdStop, cmdInit}));
}

}  // namespace
}  // namespace vantrel
