// The main window's board commands: "Read ROM" (on mouse-down, Shift asks the
// voltage question again) and "Check RAM". The selected definition supplies
// the parameters; the transactions do the rest.

#include <QTimer>

#include "app/main_window.h"
#include "app/shift_press_filter.h"
#include "platform/qt/program_folder.h"
#include "readout/probe_add.h"

namespace vantrel {

void TForm2::ConnectBoardControls() {
  cycle_.AddTransaction(romRead_);
  cycle_.AddTransaction(ramTest_);
  // The status bar's File=Y/N follows a comparison file written after a read.
  microcodeOfRead_.AfterComparisonFile([this] { catalogue_.doRomParams(); });
  new ShiftPressFilter(*ui_.RRbutt, [this](bool shift) { RRbuttMouseDown(shift); });
  connect(ui_.WDbutt, &QPushButton::clicked, this, &TForm2::WDbuttClick);
}

void TForm2::RRbuttMouseDown(bool shift) {
  // A disabled button gets no press from the user; a test's may still come.
  if (!ui_.RRbutt->isEnabled()) return;
  driver_.Run([this, shift] {
    return romRead_.RRbuttMouseDown(shift, catalogue_.Selected(), SelectedVoltage());
  });
}

void TForm2::WDbuttClick() {
  // The button is enabled only while a chip is selected.
  const std::optional<SelectedChip> chip = catalogue_.Selected();
  if (!chip) return;
  const bool reduced = ui_.redRamCB->isChecked();
  driver_.Run([this, &chip, reduced] { return ramTest_.WDbuttClick(*chip, reduced, SelectedVoltage()); });
}

// Every read that ends with "Success!", each of a series among them, then the
// series' majority.
void TForm2::ReadFinished(const FinishedRead& read) {
  FinishedRead kept = read;
  kept.readAt = CurrentLocalTime();
  readoutCommands_.ReadFinished(std::move(kept));
}

// The probe's reads are kept as reads: Export and Compare Reads take them.
// The chips it found that the catalogue lacks are offered in one question,
// asked once the tick that ended the probe has returned.
void TForm2::ProbeFinished(const ProbeResult& probe) {
  for (const FinishedRead& read : probe.reads) ReadFinished(read);
  std::vector<ProbedChip> missing = ChipsToAdd(probe.blocks, catalogue_.romDataList());
  if (missing.empty()) return;
  QTimer::singleShot(0, this, [this, missing = std::move(missing)] {
    if (!messages_.ConfirmYesNo(AddProbedChipsQuestion(missing))) return;
    Effects added;
    AddProbedChips(missing, catalogue_, microcode_, added);
    ApplyLogEffects(added, log_, messages_);
    catalogue_.doRomParams();  // the status bar's File=Y
  });
}

VoltageCheck TForm2::SelectedVoltage() {
  const std::optional<SelectedChip> chip = catalogue_.Selected();
  return {&bIgnrMsgs, &ignoredLinkMinus12V_, chip && chip->bMinus12V};
}

}  // namespace vantrel
