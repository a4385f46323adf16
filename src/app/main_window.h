#pragma once
// The main window: it owns the board link's core objects, gives them the
// window's controls through their interfaces, and forwards clicks, timer ticks
// and received bytes to them. Start-up, close and the settings round trip are
// its own life events.

#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "app/main_window_controls.h"
#include "board/board_window.h"
#include "board/command_cycle.h"
#include "board/port_selection.h"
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
  // executable's folder.
  explicit TForm2(const QString& programFolder = QCoreApplication::applicationDirPath(), QWidget* parent = nullptr);
  ~TForm2() override;

  // BoardWindow
  void SetPanelEnabled(bool enabled) override;
  void SetProgressPosition(int position) override;
  void SetProgressMaximum(int maximum) override;
  void SetTimerEnabled(bool enabled) override;
  void SetTimerInterval(int milliseconds) override;
  bool DeveloperMode() const override;
  void SetPortLabel(std::string_view text) override;
  void CloseWindow() override;

  void FormActivate();
  void GetPutAdmin(bool bLoadType);
  void SetButtsEnabled();
  void clearButtClick();
  void portButtClick();

  // The start-up of the first activation has run.
  bool StartedUp() const { return !bNew; }

  const Form2Controls& Controls() const { return ui_; }
  CommandCycle& Cycle() { return cycle_; }
  PortSelection& Ports() { return ports_; }
  QtSerialPort& Port() { return port_; }
  QtLogPane& Log() { return log_; }
  QtMessageBoxes& Messages() { return messages_; }

  bool bNew = true;
  bool bIgnrMsgs = false;
  // Read parameters of the selected ROM IC definition; none is selected yet.
  int iRomSize = 0;
  int iRamSize = 0;
  std::string sFilePath;  // the program folder, with a trailing separator

 signals:
  void startedUp();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormCreate(const QString& programFolder);
  void ConnectControls();
  WindowGeometry OuterGeometry() const;
  void SetOuterGeometry(const WindowGeometry& geometry);

  std::optional<WindowGeometry> closedGeometry_;  // the outer geometry when the close was granted
  Form2Controls ui_;
  QtLogPane log_;
  QtMessageBoxes messages_;
  QtSerialPort port_;
  CommandCycle cycle_;
  PortSelection ports_;

  // The port list of "Set Port": the system's serial ports, or a test's own.
 public:
  void UseSerialPortList(SerialPortList& list) { portList_ = &list; }

 private:
  QtSerialPortList systemPortList_;
  SerialPortList* portList_ = &systemPortList_;
};

}  // namespace vantrel
