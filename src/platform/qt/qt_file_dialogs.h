#pragma once
// The program's file dialogs on QFileDialog.
//
// Tests answer them in advance: while a script runs no dialog is shown; each
// dialog takes the next file name (or Cancel) given to the script, and a
// dialog that was not expected is recorded as a failure and cancelled.

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_dialogs.h"

namespace vantrel {

class FileDialogScript {
 public:
  // Starts a script with nothing expected and nothing recorded.
  static void Begin();
  // The next dialog is answered with `path`, as if the user had chosen it.
  static void ExpectFile(std::string path);
  static void ExpectCancel();
  static void End();
  static bool Running();

  static const std::vector<OpenDialogSettings>& Shown();
  static const std::vector<std::string>& Failures();
  static int Unanswered();  // answers given that no dialog took yet
};

class QtFileDialogs final : public FileDialogs {
 public:
  explicit QtFileDialogs(QWidget* parent);

  std::optional<std::string> OpenFile(const OpenDialogSettings& settings) override;
  std::optional<std::string> SaveFile(const OpenDialogSettings& settings) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace vantrel
