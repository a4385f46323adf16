// What the user can do with a finished read: save the log, export the words,
// compare the last two reads, check a Spice ROM's own checksum, identify the
// chip; Read ROM three times, which makes one; and Import Comparison Data,
// which gives a chip reference words from a file. The readout core decides
// every line, byte and message; this file wires the menu to it and asks for
// file names.

#include <QAction>
#include <QFile>
#include <QMenu>
#include <filesystem>

#include "app/main_window.h"
#include "catalogue/definition_record.h"
#include "platform/qt/latin1.h"
#include "platform/qt/program_folder.h"
#include "readout/comparison_import.h"

namespace vantrel {
namespace {

// A path from the file layer as the program's 8-bit message text.
std::string PathText(const std::string& path) { return ToLatin1(QFile::decodeName(QByteArray::fromStdString(path))); }

QAction* MakeCommand(QWidget& window, const char* text, const QKeySequence& keys) {
  auto* action = new QAction(QString::fromLatin1(text), &window);
  action->setShortcut(keys);
  // The window's shortcut whatever has the focus, the log pane included.
  action->setShortcutContext(Qt::WindowShortcut);
  window.addAction(action);
  return action;
}

}  // namespace

void TForm2::CreateReadoutCommands() {
  readoutActions_.saveLog = MakeCommand(*this, "Save &Log As...", QKeySequence(Qt::CTRL | Qt::Key_S));
  readoutActions_.exportRead =
      MakeCommand(*this, "E&xport Last Read As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  readoutActions_.compareReads = MakeCommand(*this, "&Compare Reads", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
  readoutActions_.checkChecksum =
      MakeCommand(*this, "Check ROM Check&sum", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
  connect(readoutActions_.saveLog, &QAction::triggered, this, &TForm2::saveLogAsClick);
  connect(readoutActions_.exportRead, &QAction::triggered, this, &TForm2::exportLastReadClick);
  connect(readoutActions_.compareReads, &QAction::triggered, this, &TForm2::compareReadsClick);
  connect(readoutActions_.checkChecksum, &QAction::triggered, this, &TForm2::checkRomChecksumClick);
  readoutActions_.identifyChip = MakeCommand(*this, "&Identify Chip", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
  readoutActions_.readThreeTimes =
      MakeCommand(*this, "&Read ROM three times", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
  connect(readoutActions_.identifyChip, &QAction::triggered, this, &TForm2::identifyChipClick);
  connect(readoutActions_.readThreeTimes, &QAction::triggered, this, &TForm2::readRomThreeTimesClick);
  readoutActions_.importComparison =
      MakeCommand(*this, "Import Comparison &Data...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  connect(readoutActions_.importComparison, &QAction::triggered, this, &TForm2::importComparisonDataClick);

  ui_.rzMemo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui_.rzMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu = CreateLogContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(ui_.rzMemo->viewport()->mapToGlobal(at));
  });
  // The words of a read that ended with "Success!", named by the definition
  // that is still selected (the selector is off while a read runs).
  // The read's lines so far go to the log before the judgement's.
  romRead_.OnSucceeded([this](const RomReadParameters& chip) {
    driver_.Apply(cycle_.Take());
    if (catalogue_.SelectedRecord() != nullptr) RecordFinishedRead(FinishedReadOf(chip, romRead_.Words()));
  });
  // The majority of Read ROM three times is the last read from then on.
  romReadSeries_.OnMajority([this](const RomReadParameters& chip, const std::vector<std::uint16_t>& words) {
    driver_.Apply(cycle_.Take());
    if (catalogue_.SelectedRecord() != nullptr) RecordFinishedRead(FinishedReadOf(chip, words));
  });
  UpdateReadoutCommands();
}

QMenu* TForm2::CreateLogContextMenu() {
  QMenu* menu = ui_.rzMemo->createStandardContextMenu();
  menu->addSeparator();
  menu->addAction(readoutActions_.saveLog);
  menu->addAction(readoutActions_.exportRead);
  menu->addAction(readoutActions_.compareReads);
  menu->addAction(readoutActions_.checkChecksum);
  menu->addAction(readoutActions_.identifyChip);
  menu->addAction(readoutActions_.readThreeTimes);
  menu->addAction(readoutActions_.importComparison);
  return menu;
}

// None runs while a board command runs.
void TForm2::UpdateReadoutCommands() {
  if (readoutActions_.saveLog == nullptr) return;
  const bool idle = ui_.rzPanel->isEnabledTo(this);
  // Without a read, those that need one say so.
  readoutActions_.saveLog->setEnabled(idle);
  readoutActions_.exportRead->setEnabled(idle);
  readoutActions_.compareReads->setEnabled(idle);
  readoutActions_.checkChecksum->setEnabled(idle);
  readoutActions_.identifyChip->setEnabled(idle);
  readoutActions_.readThreeTimes->setEnabled(idle && ui_.RRbutt->isEnabledTo(ui_.rzPanel));
  readoutActions_.importComparison->setEnabled(idle);
}

FinishedRead TForm2::FinishedReadOf(const RomReadParameters& chip, std::vector<std::uint16_t> words) const {
  return {CalcIdModel(*catalogue_.SelectedRecord(), bSpace), chip.sFileIdent, chip.sCalcModel, chip.iRomStart,
          std::move(words), microcode_.compList, CurrentLocalTime()};
}

void TForm2::RecordFinishedRead(FinishedRead read) {
  afterRead_.JudgeByPublicImages(read);
  afterRead_.Record(std::move(read));
  UpdateReadoutCommands();
}

void TForm2::saveLogAsClick() {
  if (!readoutActions_.saveLog->isEnabled()) return;
  const std::optional<std::string> path =
      fileDialogs_.SaveFile(afterRead_.LogDialog(CurrentLocalTime(), catalogue_.SelectedFileIdent()));
  if (path) afterRead_.SaveLog(log_.Lines(), *path, PathText(*path));
}

void TForm2::exportLastReadClick() {
  if (!readoutActions_.exportRead->isEnabled()) return;
  const std::optional<OpenDialogSettings> dialog = afterRead_.ExportDialog();
  if (!dialog) return;
  const std::optional<std::string> path = fileDialogs_.SaveFile(*dialog);
  if (path) afterRead_.ExportLastRead(*path, PathText(*path));
}

void TForm2::compareReadsClick() {
  if (readoutActions_.compareReads->isEnabled()) afterRead_.CompareReads();
}

void TForm2::checkRomChecksumClick() {
  if (readoutActions_.checkChecksum->isEnabled()) afterRead_.CheckChecksum(catalogue_.romDataList());
}

void TForm2::identifyChipClick() {
  if (readoutActions_.identifyChip->isEnabled()) afterRead_.IdentifyChip(catalogue_.romDataList());
}

void TForm2::readRomThreeTimesClick() {
  if (!readoutActions_.readThreeTimes->isEnabled()) return;
  driver_.Run([this] { return romReadSeries_.Start(SelectedReadParameters(), SelectedVoltage()); });
}

// Into the selected definition; the status bar's File=Y follows at once.
void TForm2::importComparisonDataClick() {
  const DefinitionRecord* record = catalogue_.SelectedRecord();
  if (!readoutActions_.importComparison->isEnabled() || record == nullptr) return;
  const std::optional<std::string> path = fileDialogs_.OpenFile(ImportDialog(sFilePath));
  if (!path) return;
  const std::string shownName = PathText(std::filesystem::path(*path).filename().string());
  if (ImportComparisonData(*path, shownName, *record, microcode_, log_, messages_, knownChips_.rows)) catalogue_.doRomParams();
}

}  // namespace vantrel
