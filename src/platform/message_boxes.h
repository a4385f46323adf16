#pragma once
// The modal message boxes of the program. Texts carry CR as their line break;
// the shell shows each CR as a new line. Tests answer them in advance.

#include <string_view>

namespace vantrel {

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;

  // A plain message with an OK button.
  virtual void ShowMessage(std::string_view text) = 0;
  // Question icon, Yes and No: true on Yes.
  virtual bool ConfirmYesNo(std::string_view text) = 0;
  // The same with No as the default button, for an offer that may do harm.
  virtual bool ConfirmYesNoDefaultNo(std::string_view text) = 0;
  // Question icon, OK and Cancel: true on OK.
  virtual bool ConfirmOkCancel(std::string_view text) = 0;
  // Information or error icon, OK button.
  virtual void ShowInformation(std::string_view text) = 0;
  virtual void ShowError(std::string_view text) = 0;
};

}  // namespace vantrel
