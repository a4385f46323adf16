#include "app/port_dialog.h"

#include <QRegularExpressionValidator>

#include "board/port_selection.h"
#include "platform/qt/latin1.h"
#include "platform/qt/make_control.h"
#include "platform/qt/window_placement.h"

namespace vantrel {
namespace {

constexpr QSize kClientSize(201, 89);

}  // namespace

TportFM::TportFM(QWidget* owner, MessageBoxes& messages)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      messages_(messages) {
  setObjectName(QStringLiteral("portFM"));
  setWindowTitle(QStringLiteral("Set COM Port"));
  setFixedSize(kClientSize);

  Edit1 = MakeControl<QLineEdit>(this, "Edit1", {16, 16, 169, 21});
  Edit1->setMaxLength(3);
  Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit1));
  Edit1->setText(QStringLiteral("1"));

  okButt = MakeControl<QPushButton>(this, "okButt", {16, 52, 75, 25});
  okButt->setText(QStringLiteral("OK"));
  okButt->setDefault(true);
  connect(okButt, &QPushButton::clicked, this, &TportFM::okButtClick);

  canButt = MakeControl<QPushButton>(this, "canButt", {110, 52, 75, 25});
  canButt->setText(QStringLiteral("Cancel"));
  connect(canButt, &QPushButton::clicked, this, &QDialog::reject);

  CentreOnScreen(*this);
}

void TportFM::SetPort(int I) { Edit1->setText(QString::number(I)); }

int TportFM::GetPort() const { return GetPortFromText(ToLatin1(Edit1->text())); }

void TportFM::okButtClick() {
  if (IsValidComPort(ToLatin1(Edit1->text()))) {
    accept();
  } else {
    messages_.ShowMessage(kInvalidComPort);  // the dialog stays open
  }
}

}  // namespace vantrel
