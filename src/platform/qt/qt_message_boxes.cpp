#include "platform/qt/qt_message_boxes.h"

#include <QMessageBox>

#include "platform/qt/latin1.h"

namespace vantrel {
namespace {

MessageBoxes*& StandIn() {
  static MessageBoxes* standIn = nullptr;
  return standIn;
}

}  // namespace

void QtMessageBoxes::AnswerWith(MessageBoxes* standIn) { StandIn() = standIn; }

QtMessageBoxes::QtMessageBoxes(QWidget* parent) : parent_(parent) {}

void QtMessageBoxes::ShowMessage(std::string_view text) {
  if (StandIn() != nullptr) return StandIn()->ShowMessage(text);
  Show(parent_.data(), Kind::Message, text);
}

bool QtMessageBoxes::ConfirmYesNo(std::string_view text) {
  if (StandIn() != nullptr) return StandIn()->ConfirmYesNo(text);
  return Show(parent_.data(), Kind::YesNo, text);
}

bool QtMessageBoxes::ConfirmYesNoDefaultNo(std::string_view text) {
  if (StandIn() != nullptr) return StandIn()->ConfirmYesNoDefaultNo(text);
  return Show(parent_.data(), Kind::YesNoDefaultNo, text);
}

bool QtMessageBoxes::ConfirmOkCancel(std::string_view text) {
  if (StandIn() != nullptr) return StandIn()->ConfirmOkCancel(text);
  return Show(parent_.data(), Kind::OkCancel, text);
}

void QtMessageBoxes::ShowInformation(std::string_view text) {
  if (StandIn() != nullptr) return StandIn()->ShowInformation(text);
  Show(parent_.data(), Kind::Information, text);
}

void QtMessageBoxes::ShowError(std::string_view text) {
  if (StandIn() != nullptr) return StandIn()->ShowError(text);
  Show(parent_.data(), Kind::Error, text);
}

bool QtMessageBoxes::Show(QWidget* parent, Kind kind, std::string_view text) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  // This is the button that counts as true: Ok by default and Yes for both yes/no kinds. The
  // Message, Information and Error callers discard the result.
  QMessageBox::StandardButton yes = QMessageBox::Ok;
  switch (kind) {
    case Kind::Message: break;
    case Kind::YesNo:
    case Kind::YesNoDefaultNo:
      icon = QMessageBox::Question;
      buttons = QMessageBox::Yes | QMessageBox::No;
      yes = QMessageBox::Yes;
      break;
    case Kind::OkCancel:
      icon = QMessageBox::Question;
      buttons = QMessageBox::Ok | QMessageBox::Cancel;
      break;
    case Kind::Information: icon = QMessageBox::Information; break;
    case Kind::Error: icon = QMessageBox::Critical; break;
  }
  QMessageBox box(icon, QStringLiteral("Vantrel"), ScreenText(text), buttons, parent);
  // Plain text, so characters that look like markup are shown as they are.
  box.setTextFormat(Qt::PlainText);
  // Enter and a careless click on the default take the harmless answer.
  if (kind == Kind::YesNoDefaultNo) box.setDefaultButton(QMessageBox::No);
  return box.exec() == yes;
}

}  // namespace vantrel
