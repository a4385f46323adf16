#pragma once
// The message boxes on a terminal: their texts go to standard error. A
// question is answered by the command line when it has answered it in
// advance, else by the user on a terminal, else No.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/terminal_log.h"
#include "cli/tool_wording.h"
#include "platform/message_boxes.h"

namespace vantrel {

// Standard input and standard error are a terminal: the user can be asked.
bool CanAsk();
// Writes `prompt` to standard error and reads a line: true for y or yes,
// false for anything else and at the end of the input. Nothing when a request
// to stop makes `stopDescriptor` readable first (the session stops then).
std::optional<bool> AskYes(std::string_view prompt, int stopDescriptor);
// Writes `prompt` and waits for Enter; false at the end of the input or at a
// request to stop.
bool WaitForEnter(std::string_view prompt, int stopDescriptor);
// A message text on standard error, its CR line breaks as new lines.
void WriteMessage(std::string_view text);

class TerminalMessages final : public MessageBoxes {
 public:
  // The log is written before every message, so that both come in order. A
  // question gives way to a request to stop on `stopDescriptor`.
  // Their texts are written in the tool's `wording`.
  TerminalMessages(TerminalLog& log, const ToolWording& wording, int stopDescriptor)
      : log_(log), wording_(wording), stopDescriptor_(stopDescriptor) {}

  // The answer to `question` (a box's whole text) from the command line.
  void Answer(std::string_view question, bool yes) { answers_[std::string(question)] = yes; }

  // Whether `question` was asked (and answered from the command line, by the
  // user, or No) since this was last asked.
  bool TakeAsked(std::string_view question) { return asked_.erase(std::string(question)) > 0; }
  // The texts of the boxes shown since they were last taken.
  std::vector<std::string> TakeShown() { return std::exchange(shown_, {}); }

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
  const ToolWording& wording_;
  int stopDescriptor_;
  std::map<std::string, bool, std::less<>> answers_;
  std::vector<std::string> shown_;
  std::set<std::string> asked_;
};

}  // namespace vantrel
