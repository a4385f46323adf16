#pragma once
// The program's file dialogs on QFileDialog.
//
// Tests script them like the message boxes: while a script runs no dialog is
// shown; each dialog takes the next file name given in advance (an empty name
// is Cancel), and a dialog that was not expected is recorded as a failure and
// cancelled.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct FileDialogRequest {
  QString caption;
  QString folder;        // where it opens
  QString proposedName;  // the name it offers
  QStringList filters;   // "Intel HEX (*.hex)"; the first is chosen at first
};

class FileDialogScript {
 public:
  static void Begin();
  // The next dialog is answered with `path`; an empty path cancels it.
  static void ExpectFileName(const QString& path);
  static void End();
  static bool Running();

  static const std::vector<FileDialogRequest>& Shown();
  static const std::vector<std::string>& Failures();
  static int Unanswered();
};

// Asks for the name of a file to write. A name typed without a type gets that
// of the chosen filter. No value when the user cancels.
std::optional<QString> AskSaveFileName(QWidget* parent, const FileDialogRequest& request);

}  // namespace vantrel
