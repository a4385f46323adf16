#pragma once
// For gtest tests: file dialogs answered from a script given in advance:
// each dialog, open or save, takes the next answer (a path, or nothing for
// Cancel). A dialog with no answer waiting fails the test, naming it, and is
// cancelled. The Qt tests script the real dialogs instead (ScriptedFileChoices).

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_dialogs.h"

namespace vantrel::fakes {

class ScriptedFileDialogs : public FileDialogs {
 public:
  void ExpectFile(std::string path) { answers_.push_back(std::move(path)); }
  void ExpectCancel() { answers_.push_back(std::nullopt); }

  std::optional<std::string> OpenFile(const OpenDialogSettings& settings) override { return Answer(settings); }
  std::optional<std::string> SaveFile(const OpenDialogSettings& settings) override { return Answer(settings); }

  std::vector<OpenDialogSettings> shown;  // every dialog, in order

 private:
  std::optional<std::string> Answer(const OpenDialogSettings& settings) {
    shown.push_back(settings);
    if (answers_.empty()) {
      ADD_FAILURE() << "unexpected file dialog for " << settings.fileName << " (" << settings.filter << ")";
      return std::nullopt;
    }
    std::optional<std::string> answer = answers_.front();
    answers_.pop_front();
    return answer;
  }

  std::deque<std::optional<std::string>> answers_;
};

}  // namespace vantrel::fakes
