#pragma once
// The program's modal message boxes on QMessageBox, titled "Vantrel".
//
// Tests script them: while a script runs no box is shown; each box takes the
// next expected answer, and a box that was not expected (or of another kind)
// is recorded as a failure and answered No or Cancel.

#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_boxes.h"

namespace vantrel {

enum class BoxKind { Message, YesNo, OkCancel, Information, Error };

struct ShownBox {
  BoxKind kind;
  std::string text;  // as the program passed it, CR line breaks included
  bool operator==(const ShownBox&) const = default;
};

class MessageScript {
 public:
  // Starts a script with nothing expected and nothing recorded.
  static void Begin();
  // The next box is of `kind` and is answered Yes/OK (true) or No/Cancel.
  static void Expect(BoxKind kind, bool answer = true);
  static void End();
  static bool Running();

  static const std::vector<ShownBox>& Shown();
  static const std::vector<std::string>& Failures();
  static int Unanswered();  // expected boxes that did not come yet
};

class QtMessageBoxes final : public MessageBoxes {
 public:
  explicit QtMessageBoxes(QWidget* parent);

  void ShowMessage(std::string_view text) override;
  bool ConfirmYesNo(std::string_view text) override;
  bool ConfirmOkCancel(std::string_view text) override;
  void ShowInformation(std::string_view text) override;
  void ShowError(std::string_view text) override;

 private:
  bool Show(BoxKind kind, std::string_view text);

  QPointer<QWidget> parent_;
};

}  // namespace vantrel
