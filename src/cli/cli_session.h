#pragma once
// One run of vantrel-cli: the same core objects the window owns (the command
// cycle and its transactions, the catalogue, the microcode, the readout),
// driven from a terminal. Each command (cli_commands.cpp) starts board
// commands as the window's buttons do and goes on once the board link is
// idle again.

#include <QSocketNotifier>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "board/command_cycle.h"
#include "board/microcode_of_read.h"
#include "board/port_selection.h"
#include "board/ram_test.h"
#include "board/reflash.h"
#include "board/rom_read.h"
#include "board/rom_read_series.h"
#include "board/socket_probe.h"
#include "board/voltage_warning.h"
#include "catalogue/catalogue.h"
#include "catalogue/known_chips.h"
#include "cli/chip_report.h"
#include "cli/cli_options.h"
#include "cli/stop_signals.h"
#include "cli/terminal_board_window.h"
#include "cli/terminal_log.h"
#include "cli/terminal_messages.h"
#include "drive/board_driver.h"
#include "firmware/fug_image.h"
#include "microcode/microcode.h"
#include "platform/qt/qt_serial_port.h"
#include "readout/after_read.h"
#include "readout/word_import.h"

namespace vantrel {

class CliSession {
 public:
  CliSession(CliRequest request, const QString& programFolder);

  // Runs the command in the event loop; its exit status.
  int Run();

 private:
  // The catalogue has no selector here.
  class NoCatalogueView final : public CatalogueView {
   public:
    void SetRomItems(const TextList&) override {}
    void SetRomItemIndex(int) override {}
    void SetStatusPanel(int, std::string_view) override {}
    void SetButtsEnabled() override {}
  };
  // The re-flash of developer mode takes the folder's firmware file: no dialog.
  class NoFileDialogs final : public FileDialogs {
   public:
    std::optional<std::string> OpenFile(const OpenDialogSettings&) override { return std::nullopt; }
    std::optional<std::string> SaveFile(const OpenDialogSettings&) override { return std::nullopt; }
  };
  // The voltage question, answered by --link-ok or the user.
  class LinkQuestion final : public ConfirmationDialog {
   public:
    LinkQuestion(bool linkOk, int stopDescriptor) : linkOk_(linkOk), stopDescriptor_(stopDescriptor) {}
    std::optional<bool> Confirm(std::string_view text) override;
    bool refused = false;
    std::string refusal;  // what the refusal said

   private:
    bool linkOk_;
    int stopDescriptor_;
  };

  void Start();
  void Finish(int status);
  // Runs `next` once the board link is idle: no command running, no PC
  // Connect due, no series of reads under way.
  void WhenIdle(std::function<void()> next);
  void CheckIdle();
  // Takes the requests to stop that have come: the first stops as the
  // window's close does, a second ends at once.
  void StopRequested();
  void Interrupted();
  // Opens the port and lets PC Connect go, as the window's start-up does.
  // False (the log has said why) when it does not open; true too while the
  // open is pending.
  bool OpenPort();
  // The catalogue item of `chip` (display name or file ident); -1 when none.
  int FindChip(const std::string& chip) const;
  // Selects item `index` and asks the voltage question; false when refused.
  bool SelectChip(int index);
  // The voltage question, asked before every command: the tool names the
  // position each time.
  VoltageCheck LinkCheck();
  // The words of a read that ended with "Success!", named by the chip selected
  // (the selector is off while a read runs).

  // The commands (cli_commands.cpp).
  void StartCommand();
  void AfterConnect();
  void ReadNext();
  void ReadEnded();
  // A stop has been asked for: the command ends as the stop decides.
  bool StopPending() const;
  // Why the command or chip at hand failed, as core text (lines separated by
  // new lines): the log's trouble lines, else the boxes shown, else
  // `otherwise`. What it returns is forgotten.
  std::string Trouble(std::string_view otherwise);
  // Ends a command that failed before any chip was read, with --json its
  // object saying why (core text).
  void FailCommand(int status, const std::string& why);
  // The same after saying why on standard error.
  void Refuse(int status, const std::string& why);
  // The line or JSON object of a chip, in the order of the command line; the
  // command's status is the worst of them.
  void Report(const ChipReport& report);
  void ReportUnread(const std::string& chip, int status, const std::string& why);
  void ReportChipsLeft(int status, const std::string& why);
  // The chips left, or the command, as interrupted.
  void ReportInterruption();
  // Whether the comparison file of `record` now holds the words of the read.
  bool KeptAsComparison(const DefinitionRecord& record) const;
  void RamTestStart();
  // Probe Socket: the report, the chips found added with --add.
  void ProbeStart();
  void ProbeEnded();
  int NotStartedStatus() const;
  void FlashStart();
  // The commands without the board; their exit status.
  int Identify();
  int Import();
  int AddKnown();
  int Known();
  int CheckChecksum();
  // The dump for `verify` against the chip's read; false (said why) when refused.
  bool LoadDump();
  // The lines of the read against the dump; true when every word is the same.
  bool CompareWithDump(const FinishedRead& read);
  void RecordRead(FinishedRead read);
  // The log lines and boxes of a catalogue or readout command, in order.
  void Apply(const Effects& effects);

  CliRequest request_;
  std::string sFilePath;  // the program folder with its separator
  StopSignals stopSignals_;
  int stopsTaken_ = 0;
  std::unique_ptr<QSocketNotifier> stopNotifier_;
  ToolWording wording_;
  TerminalLog log_;
  TerminalMessages messages_{log_, wording_, stopSignals_.WakeDescriptor()};
  TerminalBoardWindow window_;
  QtSerialPort port_;
  CommandCycle cycle_;
  PortSelection ports_{cycle_};
  // Boxes and questions are answered at once: the terminal has no event loop
  // of its own to nest, and a command goes on from where it asked.
  BoardDriver driver_{cycle_, ports_, port_, log_, messages_, window_, [](std::function<void()> show) { show(); }};
  NoCatalogueView catalogueView_;
  Catalogue catalogue_;
  Microcode microcode_;
  MicrocodeOfRead microcodeOfRead_{microcode_};
  RomRead romRead_{cycle_, microcodeOfRead_};
  RomReadSeries romReadSeries_{cycle_, romRead_};
  SocketProbe socketProbe_{cycle_, romRead_};
  RamTest ramTest_{cycle_};
  FugImage fug_{sFilePath};
  NoFileDialogs noFileDialogs_;
  Reflash reflash_{cycle_, fug_};
  AfterRead afterRead_{sFilePath};
  LinkQuestion linkQuestion_;
  bool linkIgnored_ = false;
  std::optional<bool> linkIgnoredMinus12V_;
  QTimer progress_;

  std::function<void()> whenIdle_;
  bool finished_ = false;
  bool interrupted_ = false;
  int status_ = kStatusDone;
  std::size_t nextChip_ = 0;
  std::size_t reported_ = 0;  // chips whose line or object has been written
  std::optional<FinishedRead> lastRead_;  // of the chip being read
  std::optional<ProbeResult> lastProbe_;  // of the probe under way
  bool keepRefused_ = false;              // --keep without --force refused the last read's suspect words
  KnownChipTable knownChips_;
  std::optional<ImportedWords> dump_;     // verify: the words of the dump
};

}  // namespace vantrel
