#pragma once
// The commands on finished reads, in the log pane's context menu and as
// window shortcuts: Save Log, Export, Compare Reads, Check ROM Checksum,
// Identify Chip, Read ROM three times, Import Comparison Data and Probe
// Socket. The
// readout core decides every line, byte and message; this object asks for
// the file names and shows what the core gives.

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window_controls.h"
#include "catalogue/catalogue.h"
#include "catalogue/known_chips.h"
#include "microcode/microcode.h"
#include "platform/effects.h"
#include "platform/file_dialogs.h"
#include "platform/qt/qt_log_pane.h"
#include "platform/message_boxes.h"
#include "readout/after_read.h"

namespace vantrel {

// The commands as actions: in the log pane's context menu and as window
// shortcuts, off while a board command runs.
struct ReadoutActions {
  QAction* saveLog = nullptr;
  QAction* exportRead = nullptr;
  QAction* compareReads = nullptr;
  QAction* checkChecksum = nullptr;
  QAction* identifyChip = nullptr;
  QAction* readThreeTimes = nullptr;
  QAction* importComparison = nullptr;
  QAction* probeSocket = nullptr;
};

// What the commands work with: the window's, shared with its other commands.
struct ReadoutParts {
  QWidget& window;  // holds the shortcuts, parents the actions
  const Form2Controls& ui;
  std::string programFolder;  // with its separator
  Catalogue& catalogue;
  Microcode& microcode;
  const KnownChipTable& knownChips;
  QtLogPane& log;
  MessageBoxes& messages;
  FileDialogs& fileDialogs;
  std::function<void()> readThreeTimes;  // starts the series as "Read ROM" starts a read
  std::function<void()> probeSocket;     // starts Probe Socket
};

// A QObject for the connections: they end with it.
class ReadoutCommands final : public QObject {
 public:
  // Creates the actions and connects them and the log pane's menu.
  explicit ReadoutCommands(ReadoutParts parts);

  // The rows of the known chips table, once loaded.
  void UseKnownChips() { afterRead_.UseKnownChips(knownChips_.rows); }
  // None runs while a board command runs.
  void UpdateReadoutCommands();

  // A read that ended with "Success!" (or a series' majority), judged: the
  // commands work on it from now on.
  void ReadFinished(FinishedRead read);
  void saveLogAsClick();
  void exportLastReadClick();
  void compareReadsClick();
  void checkRomChecksumClick();
  void identifyChipClick();
  void readRomThreeTimesClick();
  void importComparisonDataClick();
  void probeSocketClick();
  // The log pane's standard menu, a separator, then the commands.
  QMenu* CreateLogContextMenu();
  const ReadoutActions& Actions() const { return readoutActions_; }
  const ReadHistory& Reads() const { return afterRead_.Reads(); }

 private:
  void Show(const Effects& effects);

  QWidget& window_;
  const Form2Controls& ui_;
  std::string sFilePath;  // the program folder, with its separator
  Catalogue& catalogue_;
  Microcode& microcode_;
  const KnownChipTable& knownChips_;
  QtLogPane& log_;
  MessageBoxes& messages_;
  FileDialogs& fileDialogs_;
  std::function<void()> readThreeTimes_;
  std::function<void()> probeSocket_;
  AfterRead afterRead_;
  ReadoutActions readoutActions_;
};

}  // namespace vantrel
