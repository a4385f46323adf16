#pragma once
// Probe Socket: reads 0000-0FFF of bank 0, then of bank 1 (switched to at
// start, as a bank-1 definition reads), with no definition selected, and
// names what each 1K block holds from the known chips' public images. One
// voltage question for the position it reads with, as a read asks it. Stop
// or a failure in either read ends the probe without a report.

#include <cstdint>
#include <optional>
#include <vector>

#include "board/command_cycle.h"
#include "board/rom_read.h"
#include "readout/probe_report.h"

namespace vantrel {

inline constexpr const char* kProbeTitle = "Probe Socket";
// The bank toggle of the banked pairs, as a definition of bank 1 reads.
inline constexpr std::int32_t kProbeBankToggle = 0x230;

// Which banks a probe reads.
enum class ProbeBanks { kBoth, kZero, kOne };

class SocketProbe final : public Transaction {
 public:
  // Listens to the cycle's end of every command.
  SocketProbe(CommandCycle& cycle, RomRead& read);

  void UseKnownChips(std::vector<KnownChip> rows) { knownChips_ = std::move(rows); }
  // `voltage` names the link position the probe reads with.
  [[nodiscard]] Effects Start(ProbeBanks banks, const VoltageCheck& voltage);
  bool Running() const { return running_; }

  // The probe owns no reply state: it asks the voltage question only.
  bool OwnsState(int /*iRZindex*/) const override { return false; }
  void OnReply() override {}
  void OnAnswer(Question question, const Response& response) override;

 private:
  void Begin();
  void ReadBank(unsigned bank);
  void BankRead();
  void CommandEnded();
  void Report();

  RomRead& read_;
  std::vector<KnownChip> knownChips_;
  ProbeBanks banks_ = ProbeBanks::kBoth;
  VoltageCheck voltage_;
  bool asking_ = false;
  bool running_ = false;
  unsigned bank_ = 0;  // the bank under way
  ProbeWords words_;
};

// The area a probe reads in `bank`, as a definition would name it.
SelectedChip ProbeArea(unsigned bank, bool minus12V);

}  // namespace vantrel
