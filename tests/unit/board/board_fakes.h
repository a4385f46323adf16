#pragma once
// The window in memory, and a rig that wires it and the shared stand-ins
// (tests/support) to one CommandCycle. Used by the protocol tests, the fuzz
// target and the benchmarks, so it depends on nothing but the core.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include "board/command_cycle.h"
#include "board/port_selection.h"
#include "test_transaction.h"
#include "board/voltage_warning.h"
#include "drive/board_driver.h"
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
  void ReadFinished(const FinishedRead& read) override {
    if (onReadFinished) onReadFinished(read);
  }
  void ProbeFinished(const ProbeResult& probe) override { probes.push_back(probe); }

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
  std::function<void(const FinishedRead& read)> onReadFinished;
  std::vector<ProbeResult> probes;  // every probe that ended with its report
};

// The voltage question's dialog: records what it is asked and answers with
// `answer` (nothing: Cancel); `onAsk` runs first (a port lost meanwhile).
class ScriptedVoltageDialog : public ConfirmationDialog {
 public:
  std::optional<bool> Confirm(std::string_view text) override {
    asked.emplace_back(text);
    if (onAsk) onAsk();
    return answer;
  }

  std::optional<bool> answer = false;  // OK, "Ignore these messages" not ticked
  std::function<void()> onAsk;
  std::vector<std::string> asked;
};

// The front end's voltage setting for a test's commands: a check built by
// Asking() asks the question every time.
struct VoltageSetting {
  bool bIgnrMsgs = false;
  std::optional<bool> ignoredMinus12V;
  VoltageCheck Asking(bool minus12V = false) {
    bIgnrMsgs = false;
    ignoredMinus12V.reset();
    return {&bIgnrMsgs, &ignoredMinus12V, minus12V};
  }
};

// One command cycle on the fakes, driven by the program's driver; a box opens
// as soon as the step that asked for it has returned. Ticks come only while
// the timer runs, as from the real timer.
struct BoardRig {
  FakePort port;
  FakeLog log;
  ScriptedMessages messages;
  FakeWindow window;
  CommandCycle cycle;
  PortSelection ports{cycle};
  BoardDriver driver{cycle, ports, port, log, messages, window, [](std::function<void()> show) { show(); }};
  ScriptedVoltageDialog voltage;
  VoltageSetting setting;
  // Starts and ends commands at given states, as a transaction does.
  TestTransaction steps{cycle};

  BoardRig() {
    window.closeQuery = [this] { return driver.CloseQuery(); };
    driver.UseConfirmationDialog(voltage);
  }

  // One step of the core, such as a button's command, through the driver.
  void Command(const std::function<Effects()>& step) { driver.Run(step); }
  void Receive(std::string_view bytes) { driver.Received(bytes); }
  // Delivers up to `count` ticks and stops early when the timer goes off;
  // returns how many were delivered.
  int Ticks(int count) {
    int delivered = 0;
    while (delivered < count && window.timerEnabled) {
      driver.Tick();
      ++delivered;
    }
    return delivered;
  }
};

}  // namespace vantrel::fakes
