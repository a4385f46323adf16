#pragma once
// The "Set COM Port" dialog: one edit box for the port number, OK and Cancel.
// OK closes it only for a number from 1 to 255. Below them, the serial ports
// of this machine, refreshed every second: a port picked there is linked as
// that COM number in the program folder when OK is pressed.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "board/port_list.h"
#include "platform/message_boxes.h"
#include "platform/serial_port_list.h"

namespace vantrel {

class TportFM final : public QDialog {
  Q_OBJECT

 public:
  TportFM(QWidget* owner, MessageBoxes& messages, SerialPortList& ports, std::filesystem::path programFolder);

  void SetPort(int I);
  int GetPort() const;
  void okButtClick();

  // Reads the ports and the folder's links again; the pick stays on its
  // device while that is present.
  void RefreshPorts();
  // The device of the picked row; empty when none is picked.
  std::string PickedDevice() const;
  // OK linked the picked device as the chosen number.
  bool Linked() const { return linked_; }

 private:
  MessageBoxes& messages_;
  SerialPortList& ports_;
  std::filesystem::path folder_;
  std::vector<PortListRow> rows_;
  bool linked_ = false;
  QLineEdit* Edit1;
  QPushButton* okButt;
  QPushButton* canButt;
  QTreeWidget* portsLV;
  QTimer* portsTimer;
};

}  // namespace vantrel
