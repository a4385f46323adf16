#pragma once
// "Read ROM three times": reads the selected chip three times in a row after
// one voltage question, each read logged as usual, then gives the verdict
// over the three and keeps the majority word of each address as the last
// read. Stop or a failure in any read ends the series without a verdict.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "board/command_cycle.h"
#include "board/rom_read.h"
#include "readout/read_majority.h"

namespace vantrel {

inline constexpr const char* kSeriesTitle = "Read ROM three times";

class RomReadSeries final : public Transaction {
 public:
  // Listens to the cycle's end of every command.
  RomReadSeries(CommandCycle& cycle, RomRead& read);

  // One voltage question, asked through the cycle, before the first read.
  [[nodiscard]] Effects Start(const std::optional<SelectedChip>& selected, const VoltageCheck& voltage);
  bool Running() const { return running_; }

  // The series owns no reply state: it asks the voltage question only.
  bool OwnsState(int /*iRZindex*/) const override { return false; }
  void OnReply() override {}
  void OnAnswer(Question question, const Response& response) override;

 private:
  void Begin(const std::optional<SelectedChip>& selected, const VoltageCheck& voltage);
  void FirstRead(const SelectedChip& selected);
  void ReadSucceeded();
  void CommandEnded();
  void LogReadNumber();
  void EndWithoutVerdict();

  RomRead& read_;
  bool running_ = false;
  std::optional<SelectedChip> asking_;  // the chip of a series that waits for the voltage answer
  VoltageCheck voltage_;
  std::size_t number_ = 0;  // the read under way, from 1
  ReadSeriesWords words_;
};

}  // namespace vantrel
