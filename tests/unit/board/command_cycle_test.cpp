// Starting and ending commands, result suffixes, PC Connect and the framing
// of its reply, the time-out, and the guards of the command buttons.

#include "command_cycle_fixture.h"

namespace vantrel {
namespace {

using CommandCycleTest = CommandCycleFixture;

// A second Begin is issued while the first command still runs. It replaces that command: the
// buffered "left over" is dropped, the tick count restarts at 0, and the progress bar returns to 0
// from 900.
TEST_F(CommandCycleTest, StartingACommandLocksThePanelSendsTheCodeAndArmsTheTimer) {
  // A command no transaction owns keeps what comes, and counts ticks.
  rig.Command([&] { return rig.steps.Begin(cmdROMrd, 1100, ""); });
  rig.Receive("left over");
  rig.Ticks(4);
  ASSERT_EQ(rig.cycle.Buffered(), "left over");
  ASSERT_EQ(rig.cycle.TimeOutTicks(), 4);
  // The fakes are reset here so that the checks below see only the effects of the second Begin.
  rig.port.sent.clear();
  rig.port.flushes = 0;
  rig.window.progressPosition = 900;

  rig.Command([&] { return rig.steps.Begin(0x102, 1100, "Cmd: Read ROM..."); });

  ExpectRunning(1100);
  EXPECT_EQ(rig.port.sent, Bytes({0x02}));  // only the low 8 bits go out
  EXPECT_EQ(rig.window.progressPosition, 0);
  EXPECT_EQ(rig.log.lines, std::vector<std::string>{"Cmd: Read ROM..."});
  EXPECT_EQ(rig.cycle.Buffered(), "");
  EXPECT_EQ(rig.port.flushes, 1);  // nothing the board sent before is taken for the reply
  EXPECT_EQ(rig.cycle.TimeOutTicks(), 0);
}

// Begin with an empty log text writes no line, but it still starts the command.
TEST_F(CommandCycleTest, StartingWithoutALogLineWritesNone) {
  rig.Command([&] { return rig.steps.Begin(cmdStop, kStateStop, ""); });
  EXPECT_TRUE(rig.log.lines.empty());
}

TEST_F(CommandCycleTest, EndingACommandReturnsToIdleWithOrWithoutAnEmptyLine) {
  for (bool line : {false, true}) {
    rig.log.Clear();
    rig.Command([&] { return rig.steps.Begin(cmdInit, kStatePcConnect, ""); });
    // A lone first byte of the PC Connect reply leaves the command waiting, so End is what brings
    // the cycle back to idle.
    rig.Receive(Bytes({1}));
    rig.Command([&] { return rig.steps.End(line); });
    ExpectIdle();
    EXPECT_EQ(rig.log.lines, line ? std::vector<std::string>{""} : std::vector<std::string>{});
  }
}

// An empty line is appended in every case. The suffix " >KIND" joins the last line only when that
// line holds "...": "a...b" gets it though its dots are mid-line, while a two-dot line followed by
// "done" gets none, and an empty log gets only the empty line.
TEST_F(CommandCycleTest, ResultSuffixGoesOnlyOnALineThatWaitsForIt) {
  struct Case {
    std::vector<std::string> before;
    int kind;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {{"Cmd: Read ROM..."}, iresOk, {"Cmd: Read ROM... >OK", ""}},
      {{"Cmd: Read ROM..."}, iresFail, {"Cmd: Read ROM... >FAIL", ""}},
      {{"Cmd: Read ROM..."}, iresCancel, {"Cmd: Read ROM... >CANCEL", ""}},
      {{"a...b"}, iresOk, {"a...b >OK", ""}},
      {{"Cmd: Read ROM..", "done"}, iresOk, {"Cmd: Read ROM..", "done", ""}},
      {{}, iresOk, {""}},
  };
  for (const Case& c : cases) {
    rig.log.lines = c.before;
    rig.Command([&] { return rig.steps.Result(c.kind); });
    EXPECT_EQ(rig.log.lines, c.after) << (c.before.empty() ? "(empty log)" : c.before.back());
  }
}

// Each case: the arrivals of the reply to PC Connect, and what follows.
TEST_F(CommandCycleTest, PcConnectReplyFraming) {
  // Version means the reply was accepted and the command is idle. InvalidData means the cycle went
  // to the stop state. Waits means the command still waits and only the time-out ends it.
  enum Outcome { Version, InvalidData, Waits };
  struct Case {
    const char* name;
    std::vector<std::string> arrivals;
    Outcome outcome;
  };
  const Case cases[] = {
      {"one event", {Bytes({1, 5})}, Version},
      {"two events", {Bytes({1}), Bytes({5})}, Version},
      {"empty arrival then reply", {"", Bytes({1, 5})}, Version},
      {"first byte only", {Bytes({1})}, Waits},
      {"one byte too many", {Bytes({1, 5, 0})}, InvalidData},
      {"one byte too many, split", {Bytes({1}), Bytes({5, 0})}, InvalidData},
      {"noise behind the reply", {Bytes({1, 5, 0x55, 0x55, 0x55})}, InvalidData},
      {"wrong first byte", {Bytes({2, 5})}, InvalidData},
      {"wrong first byte, judged before the second comes", {Bytes({0})}, InvalidData},
      {"stop code instead of 1", {Bytes({4, 5})}, InvalidData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig.log.Clear();
    rig.port.sent.clear();
    // PC Connect sends cmdInit and waits in state 10, the index its error lines name.
    rig.Command([&] { return rig.cycle.modeButtClick(); });
    for (const std::string& bytes : c.arrivals) rig.Receive(bytes);

    switch (c.outcome) {
      case Version:
        ExpectIdle();
        EXPECT_EQ(rig.log.lines.at(2), "Software Version         = 5");
        break;
      case InvalidData:
        // An invalid reply fails the query and sends cmdStop. The cycle then waits in the stop
        // state for the board's answer.
        ExpectRunning(kStateStop);
        EXPECT_EQ(rig.log.lines, (std::vector<std::string>{"Query: PC Connect... >FAIL", "",
                                                           "ERROR: Received invalid data at index: 10", "",
                                                           "Trying to stop operating hardware functions..."}));
        EXPECT_EQ(rig.port.sent, Bytes({cmdInit, cmdStop}));
        // The byte 4 is the board's answer to the stop, and it ends the stop.
        rig.Receive(Bytes({4}));
        ExpectIdle();
        break;
      case Waits:
        ExpectRunning(kStatePcConnect);
        EXPECT_EQ(rig.log.lines, std::vector<std::string>{"Query: PC Connect..."});
        rig.messages.Expect(fakes::ScriptedMessages::Kind::Message);
        // Ticks are asked for past the time-out. Ticks end once the timer is off, so only
        // kTimeOutTicks of them run.
        EXPECT_EQ(rig.Ticks(kTimeOutTicks + 5), kTimeOutTicks);
        ExpectIdle();
        break;
    }
  }
}

// The time-out counts from the start of the command or its last step: the
// first byte of a reply is no step, and a board that goes on talking without
// one ends as an invalid reply.
TEST_F(CommandCycleTest, AnArrivalWithoutProgressDoesNotRestartTheTimeOut) {
  // The command starts and kTimeOutTicks - 4 ticks pass. The first byte then arrives without
  // restarting the count, so 4 more ticks reach the time-out.
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  rig.Ticks(kTimeOutTicks - 4);
  rig.Receive(Bytes({1}));
  rig.messages.Expect(fakes::ScriptedMessages::Kind::Message);
  EXPECT_EQ(rig.Ticks(kTimeOutTicks), 4);
  ExpectIdle();
  EXPECT_EQ(rig.log.lines.at(2), "ERROR: Communications reception timed out at index: 10");
}

// One 0x8C byte arrives before each tick, and none of them advances the read. At the time-out the
// command is judged an invalid reply and is stopped, rather than timing out silently.
TEST_F(CommandCycleTest, ABoardThatTalksWithoutProgressEndsAsAnInvalidReply) {
  rig.Command([&] { return rig.steps.Begin(cmdROMrd, 1106, "Cmd: Read ROM..."); });
  for (int tick = 0; tick < kTimeOutTicks; ++tick) {
    rig.Receive(Bytes({0x8C}));
    rig.Ticks(1);
  }
  ExpectRunning(kStateStop);
  EXPECT_EQ(rig.log.lines, (std::vector<std::string>{"Cmd: Read ROM... >FAIL", "",
                                                     "ERROR: Received invalid data at index: 1106", "",
                                                     "Trying to stop operating hardware functions..."}));
}

TEST_F(CommandCycleTest, TenSilentTicksEndTheCommandWithTheNotRespondingMessage) {
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  // One tick short of the time-out, the command still waits and no box has opened.
  EXPECT_EQ(rig.Ticks(kTimeOutTicks - 1), kTimeOutTicks - 1);
  ExpectRunning(kStatePcConnect);
  EXPECT_TRUE(rig.messages.shown.empty());

  rig.messages.Expect(fakes::ScriptedMessages::Kind::Message);
  // The next tick ends it, so only 1 of the 5 ticks asked for is run.
  EXPECT_EQ(rig.Ticks(5), 1);

  ExpectIdle();
  EXPECT_EQ(rig.log.lines, (std::vector<std::string>{"Query: PC Connect... >FAIL", "",
                                                     "ERROR: Communications reception timed out at index: 10",
                                                     ""}));
  EXPECT_EQ(rig.messages.shown, std::vector<std::string>{kNotResponding});
  EXPECT_EQ(rig.port.sent, Bytes({cmdInit}));  // a time-out sends nothing
}

// A port that opened but stays silent: the device and what to check follow
// the time-out line; a port that went away was reported when it went.
TEST(CommandCycleTimeOutTest, OnAnOpenPortNamesItsDevice) {
  struct Case {
    bool stillOpen;
    std::string device;
    std::vector<std::string> after;  // the lines after the time-out line
    std::string heard;               // what the board sent, if anything
  };
  // The device hint appears only in the first case: the port is still open, a device is named, and
  // nothing was heard. A closed port, an empty device name or a received byte each leave only the
  // empty line.
  for (const Case& c : {Case{true, "/dev/ttyUSB0",
                             {"COM3 is /dev/ttyUSB0, which opened but did not answer: is the board powered and "
                              "linked at this port?",
                              ""},
                             ""},
                        Case{false, "/dev/ttyUSB0", {""}, ""},
                        Case{true, "", {""}, ""},
                        Case{true, "/dev/ttyUSB0", {""}, Bytes({1})}}) {
    fakes::BoardRig rig;
    rig.port.comNumber = 3;
    rig.port.device = c.device;
    rig.Command([&] { return rig.cycle.modeButtClick(); });
    // An empty arrival is passed in when the board sent nothing.
    rig.Receive(c.heard);
    // The port closes after the command has started and before the time-out, the way a port lost
    // mid-command does.
    rig.port.open = c.stillOpen;
    rig.messages.Expect(fakes::ScriptedMessages::Kind::Message);
    EXPECT_EQ(rig.Ticks(kTimeOutTicks + 1), kTimeOutTicks);
    // The lines from index 3 on follow the time-out line.
    const std::vector<std::string> after(rig.log.lines.begin() + 3, rig.log.lines.end());
    EXPECT_EQ(rig.log.lines.at(2), "ERROR: Communications reception timed out at index: 10");
    EXPECT_EQ(after, c.after) << c.stillOpen << " " << c.device;
    EXPECT_EQ(rig.messages.shown, std::vector<std::string>{kNotResponding});
  }
}

TEST_F(CommandCycleTest, TimeOutNamesTheStateItWaitedIn) {
  rig.Command([&] { return rig.steps.Begin(cmdDATAchk, 1123, ""); });
  rig.messages.Expect(fakes::ScriptedMessages::Kind::Message);
  rig.Ticks(kTimeOutTicks);
  // No query line precedes the error here, because the log text given to Begin was empty, so the
  // error sits at index 1.
  EXPECT_EQ(rig.log.lines.at(1), "ERROR: Communications reception timed out at index: 1123");
}

TEST_F(CommandCycleTest, FirstTickAfterOpeningSendsPcConnectAtTheNormalPace) {
  rig.Command([&] { return rig.cycle.ArmInitTest(); });
  // The interval is raised before the first tick. This checks that the tick restores the 200 ms
  // pace before PC Connect goes out.
  rig.window.timerInterval = 1000;  // as a re-flash leaves it
  EXPECT_TRUE(rig.window.timerEnabled);
  EXPECT_TRUE(rig.cycle.InitTestDue());

  EXPECT_EQ(rig.Ticks(1), 1);

  EXPECT_FALSE(rig.cycle.InitTestDue());
  EXPECT_EQ(rig.window.timerInterval, 200);
  ExpectRunning(kStatePcConnect);
  EXPECT_EQ(rig.port.sent, Bytes({cmdInit}));
  EXPECT_EQ(rig.log.lines, std::vector<std::string>{"Query: PC Connect..."});
}

// A closed port makes the button log kPortNotActive and stop there: no state change and no byte
// sent.
TEST_F(CommandCycleTest, CommandButtonOnAClosedPortLogsAndSendsNothing) {
  rig.port.open = false;
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  ExpectIdle();
  EXPECT_EQ(rig.port.sent, "");
  EXPECT_EQ(rig.log.lines, std::vector<std::string>{kPortNotActive});
}

// The tick count of 3 is checked as well as the state and log, to show the ignored click did not
// restart the time-out.
TEST_F(CommandCycleTest, CommandButtonWhileACommandRunsDoesNothing) {
  rig.Command([&] { return rig.steps.Begin(cmdROMrd, 1100, "Cmd: Read ROM..."); });
  rig.Ticks(3);
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  ExpectRunning(1100);
  EXPECT_EQ(rig.cycle.TimeOutTicks(), 3);
  EXPECT_EQ(rig.port.sent, Bytes({cmdROMrd}));
  EXPECT_EQ(rig.log.lines, std::vector<std::string>{"Cmd: Read ROM..."});
}

TEST_F(CommandCycleTest, GuardsOfTheButtons) {
  struct Case {
    bool open;
    int state;
    bool serial;  // TestSerial
    bool portOpen;  // TestPortOpen
  };
  // These rows cover an open idle port, an open port running state 10, a closed idle port, and a
  // closed port running state 1105.
  const Case cases[] = {{true, 0, true, true}, {true, 10, false, true}, {false, 0, false, false}, {false, 1105, false, false}};
  for (const Case& c : cases) {
    fakes::BoardRig board;
    // The command starts before the port is closed, so Begin runs while the port is still open.
    if (c.state != kStateIdle) board.Command([&] { return board.steps.Begin(cmdInit, c.state, ""); });
    board.port.open = c.open;
    board.log.Clear();
    bool serial = false;
    board.Command([&] { return board.steps.Serial(serial); });
    EXPECT_EQ(serial, c.serial) << c.open << ' ' << c.state;
    // a running command hides a closed port: TestSerial is silent then
    EXPECT_EQ(board.log.lines.size(), !c.open && c.state == 0 ? 1u : 0u);
    board.log.Clear();
    bool portOpen = false;
    board.Command([&] { return board.steps.PortOpen(portOpen); });
    EXPECT_EQ(portOpen, c.portOpen);
    EXPECT_EQ(board.log.lines.size(), c.open ? 0u : 1u);
  }
}

// The click is called without Command, and it returns with idle state, no byte sent and an empty
// log.
TEST_F(CommandCycleTest, TestButtonChangesNothing) {
  rig.cycle.testButtClick();
  ExpectIdle();
  EXPECT_EQ(rig.port.sent, "");
  EXPECT_TRUE(rig.log.lines.empty());
}

}  // namespace
}  // namespace vantrel
