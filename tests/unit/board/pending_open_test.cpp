// A port open that settles later (a new adapter refused for permission until
// udev has set its group): no command starts meanwhile, and the selection is
// answered once, when the open has settled, as an open that settles at once.

#include "board/port_selection.h"

#include "command_cycle_fixture.h"

namespace vantrel {
namespace {

class PendingOpenTest : public CommandCycleFixture {
 protected:
  PendingOpenTest() {
    rig.port.open = false;
    rig.port.pendOpen = true;
    ports.iSerialPort = 3;
  }

  // Set Port: the open pends, and nothing of its answer shows yet.
  void SetComPortPending() {
    rig.Command([&] { return ports.SetComPort(); });
    EXPECT_TRUE(rig.driver.OpenPending());
    EXPECT_FALSE(rig.window.panelEnabled);  // no command button starts anything
    EXPECT_EQ(rig.window.portLabel, "?");
    EXPECT_TRUE(rig.log.lines.empty());
    EXPECT_FALSE(rig.cycle.InitTestDue());
  }

  PortSelection& ports = rig.ports;
};

TEST_F(PendingOpenTest, SetPortAllowedLateShowsThePortAndQueriesTheBoard) {
  SetComPortPending();

  rig.port.SettleOpen();

  EXPECT_FALSE(rig.driver.OpenPending());
  EXPECT_TRUE(rig.window.panelEnabled);
  EXPECT_EQ(rig.window.portLabel, "3");
  EXPECT_TRUE(rig.log.lines.empty());
  EXPECT_TRUE(rig.cycle.InitTestDue());
  EXPECT_EQ(rig.port.sent, "");  // the board gets its 200 ms
  rig.Ticks(1);
  EXPECT_EQ(rig.port.sent, Bytes({cmdInit}));
  ExpectRunning(kStatePcConnect);
}

TEST_F(PendingOpenTest, SetPortRefusedForGoodSaysWhyAndQueriesNothing) {
  SetComPortPending();

  rig.port.failOpen = true;
  rig.port.openFailure = PortOpenFailure{"/dev/ttyUSB0", "Permission denied", "dialout", PortTrouble::PermissionDenied, ""};
  rig.port.SettleOpen();

  EXPECT_FALSE(rig.driver.OpenPending());
  EXPECT_EQ(rig.log.lines,
            (std::vector<std::string>{
                kPortNotActive, "COM3 is /dev/ttyUSB0: Permission denied",
                "Hint: your user may not use this port. Join the group dialout: sudo usermod -aG dialout $USER",
                "Hint: a new group counts from the next log-in: log out and in again, then press [Set Port]"}));
  EXPECT_EQ(rig.window.portLabel, "???");
  EXPECT_FALSE(rig.cycle.InitTestDue());
  ExpectIdle();
  EXPECT_EQ(rig.port.sent, "");
}

// A command that finds the port closed (the adapter plugged in after the
// start) waits for the reopen, then goes on.
TEST_F(PendingOpenTest, ACommandWaitingForAReopenGoesOnOnceItHasSettled) {
  ports.ReopenOnCommand();
  rig.port.pendOpen = false;
  rig.port.failOpen = true;
  rig.Command([&] { return ports.SetComPort(); });
  EXPECT_EQ(rig.window.portLabel, "???");

  rig.port.failOpen = false;
  rig.port.pendOpen = true;
  MarkLog();
  rig.Command([&] { return rig.cycle.modeButtClick(); });
  EXPECT_FALSE(rig.window.panelEnabled);
  EXPECT_EQ(NewLines(), std::vector<std::string>{});
  EXPECT_EQ(rig.port.sent, "");

  rig.port.SettleOpen();
  EXPECT_EQ(rig.window.portLabel, "3");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Query: PC Connect..."}));
  EXPECT_EQ(rig.port.sent, Bytes({cmdInit}));
  EXPECT_FALSE(rig.cycle.InitTestDue());  // the command itself is the query
  ExpectRunning(kStatePcConnect);
  rig.Receive(Bytes({1, 9}));
  ExpectIdle();
}

// The window closes while the open pends: its late settling changes nothing.
TEST_F(PendingOpenTest, AnOpenPendingWhenTheWindowClosesIsNeverAnswered) {
  SetComPortPending();

  rig.window.CloseWindow();
  EXPECT_TRUE(rig.window.closed);
  EXPECT_FALSE(rig.driver.OpenPending());
  rig.port.SettleOpen();

  EXPECT_EQ(rig.window.portLabel, "?");
  EXPECT_TRUE(rig.log.lines.empty());
  EXPECT_FALSE(rig.cycle.InitTestDue());
  EXPECT_FALSE(rig.window.timerEnabled);
}

// Set Port again while an open pends: the new open answers, once.
TEST_F(PendingOpenTest, ANewOpenReplacesOnePending) {
  SetComPortPending();

  rig.port.pendOpen = false;
  rig.Command([&] { return ports.SetComPort(); });

  EXPECT_FALSE(rig.driver.OpenPending());
  EXPECT_TRUE(rig.window.panelEnabled);
  EXPECT_EQ(rig.window.portLabel, "3");
  EXPECT_TRUE(rig.log.lines.empty());
  EXPECT_EQ(rig.port.openCalls, 2);
  rig.Ticks(1);
  rig.Receive(Bytes({1, 9}));
  ExpectIdle();
  EXPECT_EQ(rig.port.sent, Bytes({cmdInit}));
}

}  // namespace
}  // namespace vantrel
