/*
 * Builds the fixed-size Confirm dialog with a warning picture, a word-wrapped plain-text message,
 * OK, Cancel and an Ignore check box. VoltageDialog::Confirm runs one such dialog for each
 * question and reads its answer.
 */
#include "app/confirm_dialog.h"

#include <QStyle>

#include "platform/qt/fonts.h"
#include "platform/qt/latin1.h"
#include "platform/qt/make_control.h"
#include "app/window_placement.h"

namespace vantrel {
namespace {

constexpr QSize kClientSize(448, 152);

}  // namespace

TcnfrmFM::TcnfrmFM(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("cnfrmFM"));
  setWindowTitle(QStringLiteral("Confirm"));
  setFont(DesignFont(QStringLiteral("Segoe UI"), 9));
  // The window's background is painted white from the palette.
  QPalette background = palette();
  background.setColor(QPalette::Window, Qt::white);
  setPalette(background);
  setAutoFillBackground(true);
  setFixedSize(kClientSize);

  Image1 = MakeControl<QLabel>(this, "Image1", {26, 22, 40, 40});
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(40, 40));
  Label1 = MakeControl<QLabel>(this, "Label1", {106, 30, 325, 59});
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Plain text, so the message is shown as given and never read as markup.
  Label1->setTextFormat(Qt::PlainText);

  BitBtn1 = MakeControl<QPushButton>(this, "BitBtn1", {220, 112, 94, 31});
  BitBtn1->setText(QStringLiteral("OK"));
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  // Enter presses OK.
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  BitBtn2 = MakeControl<QPushButton>(this, "BitBtn2", {337, 112, 94, 31});
  BitBtn2->setText(QStringLiteral("Cancel"));
  BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  ignrCB = MakeControl<QCheckBox>(this, "ignrCB", {26, 117, 167, 21});
  ignrCB->setText(QStringLiteral("Ignore these messages"));

  CentreOnScreen(*this);
}

void TcnfrmFM::setText(std::string_view text) { Label1->setText(ScreenText(text)); }

bool TcnfrmFM::getChecked() const { return ignrCB->isChecked(); }

std::optional<bool> VoltageDialog::Confirm(std::string_view text) {
  // The owner is held in a QPointer, so an owner that has been destroyed leaves the dialog without
  // a parent.
  TcnfrmFM cnfrmFM(owner_);
  cnfrmFM.setText(text);
  // Closing the dialog or pressing Cancel gives no answer; OK gives whether Ignore these messages
  // was ticked.
  if (cnfrmFM.exec() != QDialog::Accepted) return std::nullopt;
  return cnfrmFM.getChecked();
}

}  // namespace vantrel
