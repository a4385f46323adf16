/*
 * Records each message box that code under test would show, as its kind and its text in the order
 * shown. Both confirmations answer true, so the code runs on without a user. Tests read shown
 * afterwards to check what appeared.
 */
#pragma once
// Message boxes that record what they show and answer every question with OK.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/message_boxes.h"

namespace vantrel::fixtures {

class RecordedMessages : public MessageBoxes {
 public:
  enum class Kind { Message, YesNo, OkCancel, Information, Error };
  using Shown = std::pair<Kind, std::string>;

  void ShowMessage(std::string_view text) override { shown.emplace_back(Kind::Message, text); }
  bool ConfirmYesNo(std::string_view text) override {
    shown.emplace_back(Kind::YesNo, text);
    return true;
  }
  bool ConfirmOkCancel(std::string_view text) override {
    shown.emplace_back(Kind::OkCancel, text);
    return true;
  }
  void ShowInformation(std::string_view text) override { shown.emplace_back(Kind::Information, text); }
  void ShowError(std::string_view text) override { shown.emplace_back(Kind::Error, text); }

  // Grows by one entry per box, oldest first; nothing here clears it.
  std::vector<Shown> shown;
};

}  // namespace vantrel::fixtures
