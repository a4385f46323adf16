#pragma once
// In-memory stand-ins for everything the command cycle talks to, and a rig
// that wires them to one CommandCycle. Used by the protocol tests, the fuzz
// target and the benchmarks, so it depends on nothing but the core.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/command_cycle.h"
#include "../platform/interface_fakes.h"

namespace vantrel::fakes {

// Records every byte the program sends, open or not.
class FakePort : public SerialPort {
 public:
  bool SetComNumber(int number) override {
    if (failSetNumber) {
      open = false;
      return false;
    }
    comNumber = number;
    return true;
  }
  bool Open() override {
    ++openCalls;
    open = !failOpen;
    return open;
  }
  bool IsOpen() const override { return open; }
  std::optional<PortOpenFailure> LastOpenFailure() const override { return failOpen ? openFailure : std::nullopt; }
  int ComNumber() const override { return comNumber; }
  std::string DevicePath() const override { return device; }
  void PutChar(std::uint8_t byte) override { sent.push_back(static_cast<char>(byte)); }
  void PutString(std::string_view bytes) override { sent.append(bytes); }
  // The tests hand the cycle every arrival themselves: nothing waits here.
  void FlushInBuffer() override { ++flushes; }

  bool open = true;
  bool failOpen = false;
  bool failSetNumber = false;
  std::optional<PortOpenFailure> openFailure;  // told when an open fails
  int comNumber = 0;
  std::string device;  // named in messages; empty: the port cannot tell
  int openCalls = 0;
  int flushes = 0;
  std::string sent;
};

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
