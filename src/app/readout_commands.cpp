// What the user can do with a finished read: save the log, export the words,
// compare the last two reads, check a Spice ROM's own checksum, identify the
// chip; Read ROM three times, which makes one; and Import Comparison Data,
// which gives a chip reference words from a file. The readout core decides
// every line, byte and message; this file wires the menu to it and asks for
// file names.

#include "app/readout_commands.h"

#include <QFile>
#include <filesystem>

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

ReadoutCommands::ReadoutCommands(ReadoutParts parts)
    : window_(parts.window),
      ui_(parts.ui),
      sFilePath(std::move(parts.programFolder)),
      catalogue_(parts.catalogue),
      microcode_(parts.microcode),
      knownChips_(parts.knownChips),
      log_(parts.log),
      messages_(parts.messages),
      fileDialogs_(parts.fileDialogs),
      readThreeTimes_(std::move(parts.readThreeTimes)),
      probeSocket_(std::move(parts.probeSocket)),
      afterRead_(sFilePath) {
  readoutActions_.saveLog = MakeCommand(window_, "Save &Log As...", QKeySequence(Qt::CTRL | Qt::Key_S));
  readoutActions_.exportRead =
      MakeCommand(window_, "E&xport Last Read As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  readoutActions_.compareReads = MakeCommand(window_, "&Compare Reads", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
  readoutActions_.checkChecksum =
      MakeCommand(window_, "Check ROM Check&sum", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
  connect(readoutActions_.saveLog, &QAction::triggered, this, &ReadoutCommands::saveLogAsClick);
  connect(readoutActions_.exportRead, &QAction::triggered, this, &ReadoutCommands::exportLastReadClick);
  connect(readoutActions_.compareReads, &QAction::triggered, this, &ReadoutCommands::compareReadsClick);
  connect(readoutActions_.checkChecksum, &QAction::triggered, this, &ReadoutCommands::checkRomChecksumClick);
  readoutActions_.identifyChip = MakeCommand(window_, "&Identify Chip", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
  readoutActions_.readThreeTimes =
      MakeCommand(window_, "&Read ROM three times", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
  connect(readoutActions_.identifyChip, &QAction::triggered, this, &ReadoutCommands::identifyChipClick);
  connect(readoutActions_.readThreeTimes, &QAction::triggered, this, &ReadoutCommands::readRomThreeTimesClick);
  readoutActions_.importComparison =
      MakeCommand(window_, "Import Comparison &Data...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  connect(readoutActions_.importComparison, &QAction::triggered, this, &ReadoutCommands::importComparisonDataClick);
  readoutActions_.probeSocket = MakeCommand(window_, "&Probe Socket", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  connect(readoutActions_.probeSocket, &QAction::triggered, this, &ReadoutCommands::probeSocketClick);

  ui_.rzMemo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui_.rzMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu = CreateLogContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(ui_.rzMemo->viewport()->mapToGlobal(at));
  });
  UpdateReadoutCommands();
}

// The majority of Read ROM three times is the last read from then on.
void ReadoutCommands::ReadFinished(FinishedRead read) {
  afterRead_.Record(std::move(read));
  UpdateReadoutCommands();
}

QMenu* ReadoutCommands::CreateLogContextMenu() {
  QMenu* menu = ui_.rzMemo->createStandardContextMenu();
  menu->addSeparator();
  menu->addAction(readoutActions_.saveLog);
  menu->addAction(readoutActions_.exportRead);
  menu->addAction(readoutActions_.compareReads);
  menu->addAction(readoutActions_.checkChecksum);
  menu->addAction(readoutActions_.identifyChip);
  menu->addAction(readoutActions_.readThreeTimes);
  menu->addAction(readoutActions_.importComparison);
  menu->addAction(readoutActions_.probeSocket);
  return menu;
}

// None runs while a board command runs.
void ReadoutCommands::UpdateReadoutCommands() {
  if (readoutActions_.saveLog == nullptr) return;
  const bool idle = ui_.rzPanel->isEnabledTo(&window_);
  // Without a read, those that need one say so.
  readoutActions_.saveLog->setEnabled(idle);
  readoutActions_.exportRead->setEnabled(idle);
  readoutActions_.compareReads->setEnabled(idle);
  readoutActions_.checkChecksum->setEnabled(idle);
  readoutActions_.identifyChip->setEnabled(idle);
  readoutActions_.readThreeTimes->setEnabled(idle && ui_.RRbutt->isEnabledTo(ui_.rzPanel));
  readoutActions_.importComparison->setEnabled(idle);
  readoutActions_.probeSocket->setEnabled(idle);
}

void ReadoutCommands::saveLogAsClick() {
  if (!readoutActions_.saveLog->isEnabled()) return;
  const std::optional<std::string> path =
      fileDialogs_.SaveFile(afterRead_.LogDialog(CurrentLocalTime(), catalogue_.SelectedFileIdent()));
  if (!path) return;
  Effects saved;
  afterRead_.SaveLog(log_.Lines(), *path, PathText(*path), saved);
  Show(saved);
}

// Without a read the log says so, and no dialog opens.
void ReadoutCommands::exportLastReadClick() {
  if (!readoutActions_.exportRead->isEnabled()) return;
  Effects asked;
  const std::optional<OpenDialogSettings> dialog = afterRead_.ExportDialog(asked);
  Show(asked);
  if (!dialog) return;
  const std::optional<std::string> path = fileDialogs_.SaveFile(*dialog);
  if (!path) return;
  Effects exported;
  afterRead_.ExportLastRead(*path, PathText(*path), exported);
  Show(exported);
}

void ReadoutCommands::compareReadsClick() {
  if (!readoutActions_.compareReads->isEnabled()) return;
  Effects compared;
  afterRead_.CompareReads(compared);
  Show(compared);
}

void ReadoutCommands::checkRomChecksumClick() {
  if (!readoutActions_.checkChecksum->isEnabled()) return;
  Effects checked;
  afterRead_.CheckChecksum(catalogue_.romDataList(), checked);
  Show(checked);
}

void ReadoutCommands::identifyChipClick() {
  if (!readoutActions_.identifyChip->isEnabled()) return;
  Effects identified;
  afterRead_.IdentifyChip(catalogue_.romDataList(), identified);
  Show(identified);
}

// The series itself is the board link's: the window starts it as "Read ROM".
void ReadoutCommands::readRomThreeTimesClick() {
  if (!readoutActions_.readThreeTimes->isEnabled()) return;
  readThreeTimes_();
}

// Needs no definition: the board link runs it as a read.
void ReadoutCommands::probeSocketClick() {
  if (readoutActions_.probeSocket->isEnabled()) probeSocket_();
}

// Into the selected definition; the status bar's File=Y follows at once. The
// microcode logs its update of the file as it writes; the import's own lines
// follow.
void ReadoutCommands::importComparisonDataClick() {
  const DefinitionRecord* record = catalogue_.SelectedRecord();
  if (!readoutActions_.importComparison->isEnabled() || record == nullptr) return;
  const std::optional<std::string> path = fileDialogs_.OpenFile(ImportDialog(sFilePath));
  if (!path) return;
  const std::string shownName = PathText(std::filesystem::path(*path).filename().string());
  Effects imported;
  const std::optional<ImportCandidate> candidate = ReadImport(*path, shownName, *record, knownChips_.rows, imported);
  Show(imported);
  if (!candidate || (candidate->question && !messages_.ConfirmYesNoDefaultNo(*candidate->question))) return;
  Effects written;
  const bool saved = WriteImport(candidate->imported, shownName, *record, microcode_, written, knownChips_.rows);
  Show(written);
  if (saved) catalogue_.doRomParams();
}

void ReadoutCommands::Show(const Effects& effects) { ApplyLogEffects(effects, log_, messages_); }

}  // namespace vantrel
