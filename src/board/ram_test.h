#pragma once
// "Check RAM": the RAM test of the selected chip's RAM bank, states 1120 to
// 1125 of the command cycle.
//
// On the wire (PC first), every parameter acknowledged by the board with 3:
//   PC: 3                           board: 3
//   PC: RAM start, low 8 bits       board: 3
//   PC: 1 reduced test, else 0      board: 3
//   PC: RAM size, low 8 bits        board: 3
//   board: status bytes of two passes, n = register within the bank:
//          F0+n written; n read back right (bit 7 clear); 80+n (bit 7 set,
//          high bits not C or F) read back wrong; C0 both passes done.
//          Each pass writes and reads every register once: one status byte
//          more than two passes hold is invalid data
//   PC: 4                           board: 4

#include <cstddef>
#include <functional>

#include "board/command_cycle.h"
#include "board/transaction.h"
#include "board/voltage_warning.h"
#include "catalogue/rom_selection.h"

namespace vantrel {

inline constexpr int kStateRamTestFirst = 1120;
inline constexpr int kStateRamTestLast = 1125;

class RamTest final : public Transaction {
 public:
  explicit RamTest(CommandCycle& cycle) : Transaction(cycle) {}

  // "Check RAM" of `chip`'s RAM bank: when the port is free and open and the
  // voltage question (if asked) is answered OK, sends the command. `reduced`:
  // "Reduced RAM test" (redRamCB), registers 0 to 8 only. Both hold for the
  // whole test (the button panel, "Reduced RAM test" included, is disabled
  // while it runs).
  [[nodiscard]] Effects WDbuttClick(const SelectedChip& chip, bool reduced, const VoltageCheck& voltage);

  bool OwnsState(int iRZindex) const override {
    return iRZindex >= kStateRamTestFirst && iRZindex <= kStateRamTestLast;
  }
  void OnReply() override;
  void OnAnswer(Question question, const Response& response) override;

  // The last test started ran to the board's final answer; and whether a
  // register read back wrong in it.
  bool Completed() const { return completed_; }
  bool Failed() const { return failed_; }

 private:
  void Begin(const SelectedChip& chip, bool reduced, const VoltageCheck& voltage);
  void Start(const SelectedChip& chip, bool reduced);
  void Parameter(int next, int value);
  void Header();
  void Passes();
  void End();

  SelectedChip chip_;
  bool reduced_ = false;
  bool secondPass_ = false;  // "Pass 2" has been announced
  bool failed_ = false;      // a register read back wrong
  std::size_t statusBytes_ = 0;  // status bytes of the passes taken so far
  bool completed_ = false;
  // The test that waits for the voltage answer.
  std::optional<SelectedChip> asking_;
  bool askingReduced_ = false;
  VoltageCheck voltage_;
};

}  // namespace vantrel
