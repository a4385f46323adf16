#pragma once
// The confirmation dialog of the voltage warning: a message, OK and Cancel,
// and "Ignore these messages"; and the voltage question asked on it.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <string_view>

#include "board/voltage_warning.h"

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

// The voltage question on a TcnfrmFM created for each question with the main
// window as owner and freed after it.
class VoltageDialog final : public ConfirmationDialog {
 public:
  explicit VoltageDialog(QWidget* owner) : owner_(owner) {}

  std::optional<bool> Confirm(std::string_view text) override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace vantrel
