#pragma once
// The message boxes in memory, answered from a script given in advance. Every
// box is recorded. A box the script does not expect next (none left, or one
// of another kind) goes to `unexpected`, which fails the test: by default it
// names the box and aborts; gtest fixtures make it a test failure.

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_boxes.h"

namespace vantrel::fakes {

class ScriptedMessages : public MessageBoxes {
 public:
  enum class Kind { Message, YesNo, YesNoDefaultNo, OkCancel, Information, Error };

  // The next box is of `kind`; a question is answered Yes/OK (true) or No/Cancel.
  void Expect(Kind kind, bool answer = true) { script_.push_back({kind, answer}); }
  // For fuzz targets and benchmarks, whose input decides which boxes come:
  // every box is allowed and each question answered `answer`.
  void AllowEveryBox(bool answer) { everyBox_ = answer; }
  // Expected boxes that did not come yet.
  int Unanswered() const { return static_cast<int>(script_.size()); }

  void ShowMessage(std::string_view text) override { Answer(Kind::Message, text); }
  bool ConfirmYesNo(std::string_view text) override { return Answer(Kind::YesNo, text); }
  bool ConfirmYesNoDefaultNo(std::string_view text) override { return Answer(Kind::YesNoDefaultNo, text); }
  bool ConfirmOkCancel(std::string_view text) override { return Answer(Kind::OkCancel, text); }
  void ShowInformation(std::string_view text) override { Answer(Kind::Information, text); }
  void ShowError(std::string_view text) override { Answer(Kind::Error, text); }

  std::function<void(std::string_view)> unexpected = [](std::string_view text) {
    std::fprintf(stderr, "unexpected message box: %.*s\n", static_cast<int>(text.size()), text.data());
    std::abort();
  };
  std::vector<std::string> shown;  // every text shown, in order
  std::vector<Kind> shownKinds;    // and the kind of each

 private:
  struct Step {
    Kind kind;
    bool answer;
  };

  bool Answer(Kind kind, std::string_view text) {
    shown.emplace_back(text);
    shownKinds.push_back(kind);
    if (everyBox_) return *everyBox_;
    if (script_.empty() || script_.front().kind != kind) {
      unexpected(text);
      return false;
    }
    const bool answer = script_.front().answer;
    script_.pop_front();
    return answer;
  }

  std::deque<Step> script_;
  std::optional<bool> everyBox_;
};

}  // namespace vantrel::fakes
