#pragma once
// The window in memory, and a rig that wires it and the shared stand-ins
// (tests/support) to one CommandCycle. Used by the protocol tests, the fuzz
// target and the benchmarks, so it depends on nothing but the core.

#include <functional>
#include <string>
#include <string_view>

#include "board/command_cycle.h"
#include "../../support/fake_log.h"
#include "../../support/fake_port.h"
#include "../../support/scripted_messages.h"

namespace vantrel::fakes {

class FakeWindow : public BoardWindow {
 public:
  void SetPanelEnabled(bool enabled) override { panelEnabled = enabled; }
  void SetProgressPosition(int position) override { progressPosition = position; }
  void SetProgressMaximum(int maximum) override { progressMaximum = maximum; }
  void SetTimerEnabled(bool enabled) override { timerEnabled = enabled; }
  void SetTimerInterval(int milliseconds) override { timerInterval = milliseconds; }
  bool DeveloperMode() const override { return developerMode; }
  void SetPortLabel(std::string_view text) override { portLabel = text; }
  // Like the real window, a close runs the close query first.
  void CloseWindow() override {
    ++closeCalls;
    if (!closeQuery || closeQuery()) closed = true;
  }

  bool panelEnabled = true;
  int progressPosition = 0;
  int progressMaximum = 2048;
  bool timerEnabled = false;
  int timerInterval = 200;
  bool developerMode = false;
  std::string portLabel = "?";
  int closeCalls = 0;
  bool closed = false;
  std::function<bool()> closeQuery;  // FormCloseQuery; none: every close is granted
};

// One command cycle on the fakes. Ticks come only while the timer runs, as
// from the real timer.
struct BoardRig {
  FakePort port;
  FakeLog log;
  ScriptedMessages messages;
  FakeWindow window;
  CommandCycle cycle{port, log, messages, window};

  BoardRig() {
    window.closeQuery = [this] { return cycle.FormCloseQuery(); };
  }

  void Receive(std::string_view bytes) { cycle.ApdComPort1TriggerAvail(bytes); }
  // Delivers up to `count` ticks and stops early when the timer goes off;
  // returns how many were delivered.
  int Ticks(int count) {
    int delivered = 0;
    while (delivered < count && window.timerEnabled) {
      cycle.rzTimerTimer();
      ++delivered;
    }
    return delivered;
  }
};

}  // namespace vantrel::fakes
