#include "platform/qt/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <deque>

namespace vantrel {
namespace {

struct Script {
  bool running = false;
  std::deque<QString> answers;
  std::vector<FileDialogRequest> shown;
  std::vector<std::string> failures;
};

Script& TheScript() {
  static Script script;
  return script;
}

std::optional<QString> ScriptedAnswer(const FileDialogRequest& request) {
  Script& script = TheScript();
  script.shown.push_back(request);
  if (script.answers.empty()) {
    script.failures.push_back("unexpected file dialog: " + request.caption.toStdString());
    return std::nullopt;
  }
  const QString answer = script.answers.front();
  script.answers.pop_front();
  if (answer.isEmpty()) return std::nullopt;
  return answer;
}

// "Intel HEX (*.hex)" gives "hex"; a filter of several or no patterns gives nothing.
QString SuffixOf(const QString& filter) {
  static const QRegularExpression single(QStringLiteral("\\(\\*\\.(\\w+)\\)$"));
  const QRegularExpressionMatch match = single.match(filter);
  return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

void FileDialogScript::Begin() {
  TheScript() = Script{};
  TheScript().running = true;
}

void FileDialogScript::ExpectFileName(const QString& path) { TheScript().answers.push_back(path); }

void FileDialogScript::End() { TheScript().running = false; }

bool FileDialogScript::Running() { return TheScript().running; }

const std::vector<FileDialogRequest>& FileDialogScript::Shown() { return TheScript().shown; }

const std::vector<std::string>& FileDialogScript::Failures() { return TheScript().failures; }

int FileDialogScript::Unanswered() { return static_cast<int>(TheScript().answers.size()); }

std::optional<QString> AskSaveFileName(QWidget* parent, const FileDialogRequest& request) {
  if (FileDialogScript::Running()) return ScriptedAnswer(request);

  QFileDialog dialog(parent, request.caption, request.folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(request.filters);
  dialog.setDefaultSuffix(request.filters.isEmpty() ? QString() : SuffixOf(request.filters.front()));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& filter) { dialog.setDefaultSuffix(SuffixOf(filter)); });
  dialog.selectFile(QDir(request.folder).filePath(request.proposedName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

}  // namespace vantrel
