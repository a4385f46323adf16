// Drives the command cycle with arbitrary board bytes, timer ticks, button
// presses, close requests and port failures. It must never crash, and while
// no command runs the panel is usable, the received bytes are not hoarded,
// and the timer runs only for a first query or a close that is still due.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "../unit/board/board_fakes.h"
#include "board/port_selection.h"

namespace {

using vantrel::CommandCycle;

// Stands in for the longer commands: steps through its states on the
// acknowledgement 2 and sends a parameter byte each time; anything else of
// one byte is an invalid reply.
class DummyTransaction : public vantrel::Transaction {
 public:
  static constexpr int kFirst = 1100;
  static constexpr int kLast = 1106;

  explicit DummyTransaction(CommandCycle& cycle) : Transaction(cycle) {}
  bool OwnsState(int state) const override { return state >= kFirst && state <= kLast; }
  void OnReply() override {
    const CommandCycle& cycle = Cycle();
    if (cycle.Buffered().size() != 1) return;
    if (cycle.Buffered()[0] != 2) {
      doRecError();
      return;
    }
    if (cycle.State() == kLast) {
      AddResultText(vantrel::iresOk);
      rzReset(true);
      return;
    }
    NextState(cycle.State() + 1);
    Out().Send(0x11);
  }

  // Its button: starts the command when the port is free and open.
  [[nodiscard]] vantrel::Effects Click() {
    if (TestSerial()) PrepareForComs(vantrel::cmdROMrd, kFirst, "Cmd: Read ROM...");
    return Take();
  }
};

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

void CheckIdle(const vantrel::fakes::BoardRig& rig) {
  if (rig.cycle.State() != vantrel::kStateIdle || rig.window.closeCalls > 0) return;
  Check(rig.window.panelEnabled, "panel enabled while idle");
  Check(rig.window.timerEnabled == (rig.cycle.InitTestDue() || rig.cycle.CloseDue()),
        "timer runs while idle exactly when a first query or a close is due");
  Check(rig.cycle.Buffered().size() <= (rig.window.developerMode ? 1u : 0u), "byte monitor holds at most one byte");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  vantrel::fakes::BoardRig rig;
  rig.messages.AllowEveryBox(true);
  rig.window.developerMode = (data[0] & 1) != 0;
  DummyTransaction dummy(rig.cycle);
  rig.cycle.AddTransaction(dummy);
  vantrel::PortSelection& ports = rig.ports;

  std::size_t at = 1;
  while (at < size && rig.window.closeCalls == 0) {
    const std::uint8_t op = data[at++];
    const unsigned arg = op & 0x1F;
    switch (op >> 5) {
      case 0:
      case 1: {  // bytes from the board, up to 32 in one arrival
        const std::size_t count = std::min<std::size_t>(arg + 1, size - at);
        rig.Receive(std::string_view(reinterpret_cast<const char*>(data + at), count));
        at += count;
        break;
      }
      case 2:  // ticks, only while the timer runs
        rig.Ticks(static_cast<int>(arg) + 1);
        break;
      case 3:  // buttons of the panel, usable only while it is enabled
        if (!rig.window.panelEnabled) break;
        if (arg % 3 == 0) rig.Command([&] { return rig.cycle.modeButtClick(); });
        if (arg % 3 == 1) rig.cycle.testButtClick();
        if (arg % 3 == 2) rig.Command([&] { return dummy.Click(); });
        break;
      case 4:
        rig.Command([&] { return rig.cycle.stopButtClick(); });
        break;
      case 5:  // a close request; granted means the window is gone
        if (rig.driver.CloseQuery()) return 0;
        break;
      case 6:  // "Set Port" with a port that opens or not
        if (!rig.window.panelEnabled) break;
        rig.port.failOpen = (arg & 1) != 0;
        if (arg & 2) rig.port.open = false;
        ports.iSerialPort = static_cast<int>(arg) + 1;
        rig.Command([&] { return ports.SetComPort(); });
        break;
      case 7:  // the device vanishes
        if (!rig.port.open) break;
        rig.port.open = false;
        rig.driver.PortLost();
        break;
    }
    CheckIdle(rig);
  }
  return 0;
}
