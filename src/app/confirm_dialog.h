#pragma once
// The confirmation dialog of the voltage warning: a message, OK and Cancel,
// and "Ignore these messages".

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <string_view>

namespace vantrel {

class TcnfrmFM final : public QDialog {
  Q_OBJECT

 public:
  explicit TcnfrmFM(QWidget* owner);

  // The message; its CR line breaks become new lines.
  void setText(std::string_view text);
  bool getChecked() const;

 private:
  QLabel* Image1;
  QLabel* Label1;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QCheckBox* ignrCB;
};

}  // namespace vantrel
