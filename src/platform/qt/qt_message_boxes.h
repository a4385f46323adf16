#pragma once
// The program's modal message boxes on QMessageBox, titled "Vantrel".
//
// Tests answer them: while a stand-in is set, every box of the program goes
// to it and none is shown.

#include <QPointer>
#include <QWidget>
#include <string_view>

#include "platform/message_boxes.h"

namespace vantrel {

class QtMessageBoxes final : public MessageBoxes {
 public:
  explicit QtMessageBoxes(QWidget* parent);

  // Nothing: the boxes are shown again.
  static void AnswerWith(MessageBoxes* standIn);

  void ShowMessage(std::string_view text) override;
  bool ConfirmYesNo(std::string_view text) override;
  bool ConfirmYesNoDefaultNo(std::string_view text) override;
  bool ConfirmOkCancel(std::string_view text) override;
  void ShowInformation(std::string_view text) override;
  void ShowError(std::string_view text) override;

 private:
  enum class Kind { Message, YesNo, YesNoDefaultNo, OkCancel, Information, Error };
  static bool Show(QWidget* parent, Kind kind, std::string_view text);

  QPointer<QWidget> parent_;
};

}  // namespace vantrel
