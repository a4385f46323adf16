#pragma once
// The main window: it keeps the controls, owns the board link's core objects
// and the objects of its commands (the catalogue's, the after-read ones),
// gives them the window's controls through their interfaces, and forwards
// clicks, timer ticks and received bytes to them. Start-up, close and the
// settings round trip are its own life events.

#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "app/catalogue_commands.h"
#include "app/main_window_controls.h"
#include "app/readout_commands.h"
#include "app/rom_selector_view.h"
#include "board/command_cycle.h"
#include "board/port_selection.h"
#include "app/confirm_dialog.h"
#include "board/microcode_of_read.h"
#include "board/ram_test.h"
#include "board/reflash.h"
#include "board/rom_read.h"
#include "board/rom_read_series.h"
#include "board/socket_probe.h"
#include "catalogue/catalogue.h"
#include "catalogue/known_chips.h"
#include "drive/board_driver.h"
#include "drive/board_window.h"
#include "firmware/fug_image.h"
#include "microcode/microcode.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/qt/qt_log_pane.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/qt/qt_serial_port.h"
#include "platform/qt/qt_serial_port_list.h"
#include "store/settings.h"

namespace vantrel {

class TForm2 final : public QWidget, public BoardWindow {
  Q_OBJECT

 public:
  // `programFolder` holds every file the program keeps; normally the
  // executable's folder. "Set Port" lists the ports of `portList`, or the
  // system's serial ports when none is given.
  explicit TForm2(const QString& programFolder = QCoreApplication::applicationDirPath(),
                  SerialPortList* portList = nullptr, QWidget* parent = nullptr);
  ~TForm2() override;

  // The start-up of the first activation has run.
  bool StartedUp() const { return !bNew; }

  // For tests: the board link the window runs on, the port chosen as "Set
  // Port" would choose it, the voltage question's "Ignore these messages",
  // the catalogue, read only, and the commands on finished reads.
  CommandCycle& Cycle() { return cycle_; }
  BoardDriver& Driver() { return driver_; }
  QtSerialPort& Port() { return port_; }
  QtLogPane& Log() { return log_; }
  int ChosenComPort() const { return ports_.iSerialPort; }
  void ChooseComPort(int number);
  bool IgnoresVoltageQuestion() const { return bIgnrMsgs; }
  // As the settings set it: where the link was when the box was ticked is not known.
  void IgnoreVoltageQuestion(bool ignore) {
    bIgnrMsgs = ignore;
    ignoredLinkMinus12V_.reset();
  }
  const Catalogue& RomCatalogue() const { return catalogue_; }
  ReadoutCommands& Readout() { return readoutCommands_; }

 signals:
  void startedUp();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // BoardWindow
  void SetPanelEnabled(bool enabled) override;
  void SetProgressPosition(int position) override;
  void SetProgressMaximum(int maximum) override;
  void SetTimerEnabled(bool enabled) override;
  void SetTimerInterval(int milliseconds) override;
  bool DeveloperMode() const override;
  void SetPortLabel(std::string_view text) override;
  void CloseWindow() override;
  void ReadFinished(const FinishedRead& read) override;
  void ProbeFinished(const ProbeResult& probe) override;

  void ConnectControls();
  void FormActivate();
  void GetPutAdmin(bool bLoadType);
  void SetButtsEnabled();
  void clearButtClick();
  void portButtClick();
  WindowGeometry OuterGeometry() const;
  void SetOuterGeometry(const WindowGeometry& geometry);

  bool bNew = true;
  bool bIgnrMsgs = false;
  // The Phi voltage link position "Ignore these messages" holds for (-12V or
  // GND); unknown until a chip has been asked about.
  std::optional<bool> ignoredLinkMinus12V_;
  std::string sFilePath;  // the program folder, with a trailing separator
  std::optional<WindowGeometry> closedGeometry_;  // the outer geometry when the close was granted
  bool settingsToWrite_ = false;  // the settings were read while the window was open
  Form2Controls ui_;

  QtLogPane log_;
  QtMessageBoxes messages_;
  QtSerialPort port_;
  CommandCycle cycle_;
  PortSelection ports_;
  BoardDriver driver_;  // every step of the board link runs through it
  QtSerialPortList systemPortList_;
  SerialPortList& portList_;  // "Set Port" lists these

  // Firmware re-flash: the image and its FUG file, the open dialog, the
  // transaction ("Re-Flash", "Init FUG"; main_window_firmware.cpp).
  void SetUpFirmware();
  FugImage fug_;
  QtFileDialogs fileDialogs_{this};
  Reflash reflash_{cycle_, fug_};

  // ROM IC catalogue: romDataList, the ROM selector's selection and its read
  // parameters (sCalcModel, iRomStart, iRomSize, ... in Params()); its
  // commands are catalogueCommands_.
  RomSelectorView catalogueView_;
  Catalogue catalogue_;

  // Microcode: the opcode table, the comparison data and the ROM listing
  // (main_window_microcode.cpp).
  void listOpsSBClick();
  Microcode microcode_;

  // ROM read and RAM test: "Read ROM" on mouse-down, "Check RAM", and the
  // voltage question before both (main_window_board.cpp).
  void ConnectBoardControls();
  void RRbuttMouseDown(bool shift);
  void WDbuttClick();
  // The voltage question of a command on the selected chip.
  VoltageCheck SelectedVoltage();
  VoltageDialog voltageDialog_{this};
  MicrocodeOfRead microcodeOfRead_{microcode_};
  RomRead romRead_{cycle_, microcodeOfRead_};
  RomReadSeries romReadSeries_{cycle_, romRead_};
  SocketProbe socketProbe_{cycle_, romRead_};
  RamTest ramTest_{cycle_};

  // The catalogue commands and the known chips table, read at start-up: Add
  // Known Chips offers its parts and every read is judged against its public
  // images.
  CatalogueCommands catalogueCommands_{*this, ui_, catalogue_, log_, messages_};
  // After a read: the recorded reads and the commands on them.
  // Read ROM three times: the series starts as "Read ROM" starts a read.
  void StartReadSeries();
  // Probe Socket needs no definition: it reads with the link where it was
  // left, and asks as a read asks.
  void StartProbe();
  ReadoutCommands readoutCommands_{{*this, ui_, sFilePath, catalogue_, microcode_, catalogueCommands_.KnownChips(),
                                    log_, messages_, fileDialogs_,
                                    [this] { StartReadSeries(); }, [this] { StartProbe(); }}};
};

}  // namespace vantrel
