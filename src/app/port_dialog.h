#pragma once
// The "Set COM Port" dialog: one edit box for the port number, OK and Cancel.
// OK closes it only for a number from 1 to 255.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "platform/message_boxes.h"

namespace vantrel {

class TportFM final : public QDialog {
  Q_OBJECT

 public:
  TportFM(QWidget* owner, MessageBoxes& messages);

  void SetPort(int I);
  int GetPort() const;
  void okButtClick();

 private:
  MessageBoxes& messages_;
  QLineEdit* Edit1;
  QPushButton* okButt;
  QPushButton* canButt;
};

}  // namespace vantrel
