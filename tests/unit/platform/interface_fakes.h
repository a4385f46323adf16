#pragma once
// In-memory stand-ins for the log pane and the message boxes, for every core
// test that reports to the user.

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log_pane.h"
#include "platform/message_boxes.h"

namespace vantrel::fakes {

class FakeLog : public LogPane {
 public:
  void AppendLine(std::string_view line) override { lines.emplace_back(line); }
  int LineCount() const override { return static_cast<int>(lines.size()); }
  std::string LastLine() const override { return lines.empty() ? std::string() : lines.back(); }
  void ReplaceLastLine(std::string_view line) override {
    if (!lines.empty()) lines.back() = line;
  }
  void Clear() override { lines.clear(); }
  void BeginUpdate() override {
    if (updateDepth++ == 0) ++suspensions;
  }
  void EndUpdate() override { --updateDepth; }

  std::vector<std::string> lines;
  int updateDepth = 0;  // open BeginUpdate calls
  int suspensions = 0;  // times repainting was suspended
};

// Dialogs are answered from a script given in advance. A dialog that the
// script does not expect goes to `unexpected` (tests make it a failure);
// `permissive` answers every dialog with its first button instead.
class ScriptedMessages : public MessageBoxes {
 public:
  enum class Kind { Message, YesNo, OkCancel, Information, Error };

  void Expect(Kind kind, bool answer = true) { script.push_back({kind, answer}); }

  void ShowMessage(std::string_view text) override { Answer(Kind::Message, text); }
  bool ConfirmYesNo(std::string_view text) override { return Answer(Kind::YesNo, text); }
  bool ConfirmOkCancel(std::string_view text) override { return Answer(Kind::OkCancel, text); }
  void ShowInformation(std::string_view text) override { Answer(Kind::Information, text); }
  void ShowError(std::string_view text) override { Answer(Kind::Error, text); }

  bool permissive = false;
  std::function<void(std::string_view)> unexpected = [](std::string_view text) {
    std::fprintf(stderr, "unexpected dialog: %.*s\n", static_cast<int>(text.size()), text.data());
    std::abort();
  };
  std::vector<std::string> shown;  // every text shown, in order

 private:
  struct Step {
    Kind kind;
    bool answer;
  };

  bool Answer(Kind kind, std::string_view text) {
    shown.emplace_back(text);
    if (permissive) return true;
    if (script.empty() || script.front().kind != kind) {
      unexpected(text);
      return false;
    }
    const bool answer = script.front().answer;
    script.pop_front();
    return answer;
  }

  std::deque<Step> script;
};

}  // namespace vantrel::fakes
