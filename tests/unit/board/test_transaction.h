#pragma once
// A transaction of the tests: it starts and ends commands at the states a
// test chooses, through the steps every transaction has, so that a test of
// the cycle drives it as the program's transactions do. Added to a cycle it
// owns no state unless a test's own kind says otherwise.

#include <string_view>

#include "board/command_cycle.h"
#include "board/transaction.h"
#include "platform/effects.h"

namespace vantrel::fakes {

class TestTransaction : public Transaction {
 public:
  explicit TestTransaction(CommandCycle& cycle) : Transaction(cycle) {}

  bool OwnsState(int /*state*/) const override { return false; }
  void OnReply() override {}

  // Command `code` starts, waiting in `state`; `line`, when not empty, is logged.
  [[nodiscard]] Effects Begin(int code, int state, std::string_view line) {
    PrepareForComs(code, state, line);
    return Take();
  }
  // The command ends (rzReset), with an empty line when `line`.
  [[nodiscard]] Effects End(bool line) {
    rzReset(line);
    return Take();
  }
  [[nodiscard]] Effects Result(int kind) {
    AddResultText(kind);
    return Take();
  }
  // The guards of the command buttons; `passed` tells whether the command may go.
  [[nodiscard]] Effects Serial(bool& passed) {
    passed = TestSerial();
    return Take();
  }
  [[nodiscard]] Effects PortOpen(bool& passed) {
    passed = TestPortOpen();
    return Take();
  }
};

}  // namespace vantrel::fakes
