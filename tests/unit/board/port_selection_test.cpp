// Opening the chosen COM port, its label, the first PC Connect after opening,
// a port that fails while open, and the numbers the port dialog accepts.

#include "board/port_selection.h"

#include "command_cycle_fixture.h"

namespace vantrel {
namespace {

class PortSelectionTest : public CommandCycleFixture {
 protected:
  PortSelectionTest() {
    rig.port.open = false;
    ports.iSerialPort = 3;
  }
  PortSelection& ports = rig.ports;
};

TEST_F(PortSelectionTest, OpeningShowsTheNumberAndQueriesTheBoardAtTheNextTick) {
  rig.Command([&] { return ports.SetComPort(); });

  EXPECT_EQ(rig.port.comNumber, 3);
  EXPECT_TRUE(rig.port.open);
  EXPECT_EQ(rig.window.portLabel, "3");
  EXPECT_TRUE(rig.cycle.InitTestDue());
  EXPECT_TRUE(rig.window.timerEnabled);
  EXPECT_TRUE(rig.log.lines.empty());
  EXPECT_EQ(rig.port.sent, "");  // the board gets its 200 ms

  rig.Ticks(1);
  EXPECT_EQ(rig.port.sent, Bytes({cmdInit}));
  ExpectRunning(kStatePcConnect);
}

TEST_F(PortSelectionTest, APortThatCannotBeUsedShowsQuestionMarksAndQueriesNothing) {
  struct Case {
    const char* name;
    bool failSetNumber;
    bool failOpen;
    int openCalls;
  };
  const Case cases[] = {{"number refused", true, false, 0}, {"open refused", false, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig.port = {};
    rig.port.open = false;
    rig.port.failSetNumber = c.failSetNumber;
    rig.port.failOpen = c.failOpen;
    rig.log.Clear();

    rig.Command([&] { return ports.SetComPort(); });

    EXPECT_EQ(rig.port.openCalls, c.openCalls);
    EXPECT_EQ(rig.window.portLabel, "???");
    EXPECT_EQ(rig.log.lines, std::vector<std::string>{kPortNotActive});
    EXPECT_FALSE(rig.cycle.InitTestDue());
    EXPECT_FALSE(rig.window.timerEnabled);
    EXPECT_EQ(rig.Ticks(20), 0);
    EXPECT_EQ(rig.port.sent, "");
    EXPECT_TRUE(rig.messages.shown.empty());
  }
}

// The system's reason follows the program's own line, once per failed open,
// and then what to do about it; later commands report only the closed port.
TEST_F(PortSelectionTest, AFailedOpenNamesTheDeviceTheReasonAndWhatToDoOnce) {
  struct Case {
    PortOpenFailure failure;
    std::vector<std::string> lines;  // after kPortNotActive
  };
  const Case cases[] = {
      {{"/dev/ttyUSB0", "No such file or directory", "", PortTrouble::Gone, ""},
       {"COM3 is /dev/ttyUSB0: No such file or directory",
        "Hint: the device is not there (unplugged?). Plug the adapter in, or pick its port in [Set Port]"}},
      {{"/dev/ttyUSB0", "Permission denied", "dialout", PortTrouble::PermissionDenied, ""},
       {"COM3 is /dev/ttyUSB0: Permission denied",
        "Hint: your user may not use this port. Join the group dialout: sudo usermod -aG dialout $USER",
        "Hint: a new group counts from the next log-in: log out and in again, then press [Set Port]"}},
      {{"/dev/ttyUSB0", "Permission error while locking the device", "", PortTrouble::HeldByAnotherProgram, ""},
       {"COM3 is /dev/ttyUSB0: Permission error while locking the device",
        "Hint: the port is busy: another program has it open. Close that program, then press [Set Port]"}},
      {{"/dev/ttyUSB0", "Input/output error", "", PortTrouble::Other, ""}, {"COM3 is /dev/ttyUSB0: Input/output error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    rig.port = {};
    rig.port.open = false;
    rig.port.failOpen = true;
    rig.port.openFailure = c.failure;
    rig.log.Clear();
    ports.iSerialPort = 3;

    rig.Command([&] { return ports.SetComPort(); });
    rig.Command([&] { return rig.cycle.modeButtClick(); });

    std::vector<std::string> expected = {kPortNotActive};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.push_back(kPortNotActive);
    EXPECT_EQ(rig.log.lines, expected);
  }
}

TEST_F(PortSelectionTest, ChoosingTheOpenPortAgainReopensNothingAndQueriesAgain) {
  rig.Command([&] { return ports.SetComPort(); });
  rig.Ticks(1);
  rig.Receive(Bytes({1, 9}));
  ExpectIdle();

  rig.Command([&] { return ports.SetComPort(); });

  EXPECT_EQ(rig.port.openCalls, 1);
  EXPECT_TRUE(rig.cycle.InitTestDue());
  rig.Ticks(1);
  EXPECT_EQ(rig.port.sent, Bytes({cmdInit, cmdInit}));
}

TEST_F(PortSelectionTest, TheFirstQueryStillGoesOutWhenAStopEndsBeforeItsTick) {
  rig.Command([&] { return ports.SetComPort(); });
  rig.Command([&] { return rig.cycle.stopButtClick(); });
  rig.Receive(Bytes({cmdStop}));
  EXPECT_TRUE(rig.window.timerEnabled);

  // the next command is not taken over by the query left behind
  rig.Ticks(1);
  EXPECT_EQ(rig.port.sent, Bytes({cmdStop, cmdInit}));
  rig.Receive(Bytes({1, 9}));
  ExpectIdle();
  EXPECT_FALSE(rig.cycle.InitTestDue());
}

// The query due at the first tick never replaces a command the user has
// started meanwhile: it goes out once that command has ended.
TEST_F(PortSelectionTest, TheFirstQueryWaitsForACommandStartedBeforeItsTick) {
  rig.Command([&] { return ports.SetComPort(); });
  rig.window.SetTimerInterval(1000);  // as a re-flash leaves it
  rig.Command([&] { return rig.steps.Begin(cmdDATAchk, 1120, "Cmd: Check Data..."); });
  EXPECT_EQ(rig.window.timerInterval, 200);  // the command's time-out counts at its own pace
  rig.Ticks(3);
  EXPECT_EQ(rig.port.sent, Bytes({cmdDATAchk}));
  EXPECT_EQ(rig.cycle.State(), 1120);
  EXPECT_EQ(rig.cycle.TimeOutTicks(), 3);

  rig.Command([&] { return rig.steps.End(true); });
  EXPECT_TRUE(rig.window.timerEnabled);
  rig.Ticks(1);
  EXPECT_EQ(rig.port.sent, Bytes({cmdDATAchk, cmdInit}));
  EXPECT_FALSE(rig.cycle.InitTestDue());
}

TEST_F(PortSelectionTest, APortFailingWhileOpenIsReportedOnce) {
  rig.Command([&] { return ports.SetComPort(); });
  rig.port.open = false;

  rig.driver.PortLost();
  rig.driver.PortLost();

  EXPECT_EQ(rig.log.lines, std::vector<std::string>{kPortNotActive});
  EXPECT_EQ(rig.window.portLabel, "???");

  // reopened, and failing again: reported again
  rig.Command([&] { return ports.SetComPort(); });
  rig.port.open = false;
  rig.driver.PortLost();
  EXPECT_EQ(rig.log.lines, (std::vector<std::string>{kPortNotActive, kPortNotActive}));
}

TEST_F(PortSelectionTest, ACommandCutOffByAFailedPortEndsOnceByTimeOut) {
  rig.Command([&] { return ports.SetComPort(); });
  rig.Ticks(1);  // PC Connect on its way
  rig.port.open = false;
  rig.driver.PortLost();

  rig.messages.Expect(fakes::ScriptedMessages::Kind::Message);
  EXPECT_EQ(rig.Ticks(100), kTimeOutTicks);
  ExpectIdle();

  MarkLog();
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  rig.Command([&] { return rig.cycle.stopButtClick(); });
  EXPECT_EQ(NewLines(), (std::vector<std::string>{kPortNotActive, kPortNotActive}));
  EXPECT_EQ(rig.port.sent, Bytes({cmdInit}));
  EXPECT_FALSE(rig.window.timerEnabled);
  EXPECT_EQ(rig.messages.shown.size(), 1u);
}

// A command that finds the port closed opens it again as the start does:
// when it opens, the command goes on at once (no second PC Connect is armed);
// when not, the same lines as at the start, and nothing is sent.
TEST_F(PortSelectionTest, ACommandReopensAPortThatCameBack) {
  ports.ReopenOnCommand();
  rig.Command([&] { return ports.SetComPort(); });
  rig.Ticks(1);
  rig.Receive(Bytes({1, 9}));
  rig.port.open = false;  // hung up
  rig.driver.PortLost();
  EXPECT_EQ(rig.window.portLabel, "???");

  // still unplugged
  rig.port.failOpen = true;
  rig.port.openFailure = PortOpenFailure{"/dev/ttyUSB0", "No such file or directory", "", PortTrouble::Gone, ""};
  MarkLog();
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  EXPECT_EQ(NewLines(), (std::vector<std::string>{kPortNotActive, "COM3 is /dev/ttyUSB0: No such file or directory",
                                                  "Hint: the device is not there (unplugged?). Plug the adapter in, "
                                                  "or pick its port in [Set Port]"}));
  EXPECT_EQ(rig.port.sent, Bytes({cmdInit}));
  ExpectIdle();

  // plugged back
  rig.port.failOpen = false;
  MarkLog();
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  EXPECT_TRUE(rig.port.open);
  EXPECT_EQ(rig.window.portLabel, "3");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Query: PC Connect..."}));
  EXPECT_EQ(rig.port.sent, Bytes({cmdInit, cmdInit}));
  EXPECT_FALSE(rig.cycle.InitTestDue());
  rig.Receive(Bytes({1, 9}));
  ExpectIdle();
  rig.Ticks(3);
  EXPECT_EQ(rig.port.sent, Bytes({cmdInit, cmdInit}));  // nothing more
}

TEST(PortDialogNumbers, TextToPortNumber) {
  struct Case {
    const char* text;
    int port;    // GetPort
    bool valid;  // okButtClick lets the dialog close
  };
  const Case cases[] = {
      {"1", 1, true},   {"255", 255, true},  {"007", 7, true},   {"0", 0, false}, {"256", 256, false},
      {"", 1, false},   {"abc", 1, false},   {"-1", -1, false}, {"1a", 1, false}, {" 5", 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPortFromText(c.text), c.port) << '"' << c.text << '"';
    EXPECT_EQ(IsValidComPort(c.text), c.valid) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace vantrel
