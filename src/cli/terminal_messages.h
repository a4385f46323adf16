#pragma once
// The message boxes on a terminal: their texts go to standard error. A
// question is answered by the command line when it has answered it in
// advance, else by the user on a terminal, else No.

#include <map>
#include <string>
#include <string_view>

#include "cli/terminal_log.h"
#include "platform/message_boxes.h"

namespace vantrel {

// Standard input and standard error are a terminal: the user can be asked.
bool CanAsk();
// Writes `prompt` to standard error and reads a line: true for y or yes.
// False at the end of the input.
bool AskYes(std::string_view prompt);
// Writes `prompt` and waits for Enter; false at the end of the input.
bool WaitForEnter(std::string_view prompt);
// A message text on standard error, its CR line breaks as new lines.
void WriteMessage(std::string_view text);

class TerminalMessages final : public MessageBoxes {
 public:
  // The log is written before every message, so that both come in order.
  explicit TerminalMessages(TerminalLog& log) : log_(log) {}

  // The answer to `question` (a box's whole text) from the command line.
  void Answer(std::string_view question, bool yes) { answers_[std::string(question)] = yes; }

  void ShowMessage(std::string_view text) override { Show(text); }
  bool ConfirmYesNo(std::string_view text) override { return Confirm(text); }
  // A terminal's question is always No unless answered yes.
  bool ConfirmYesNoDefaultNo(std::string_view text) override { return Confirm(text); }
  bool ConfirmOkCancel(std::string_view text) override { return Confirm(text); }
  void ShowInformation(std::string_view text) override { Show(text); }
  void ShowError(std::string_view text) override { Show(text); }

 private:
  void Show(std::string_view text);
  bool Confirm(std::string_view text);

  TerminalLog& log_;
  std::map<std::string, bool, std::less<>> answers_;
};

}  // namespace vantrel
