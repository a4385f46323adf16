/*
 * Shows open and save dialogs on QFileDialog or, while a test script runs, answers them from a
 * queue without showing anything. The script is one static state shared by FileDialogScript's
 * static calls and both dialog methods. Begin resets it, the Expect calls queue answers, each
 * dialog pops the front answer and records its settings, and End stops it. Bar-separated filter
 * strings become Qt name filters, and when saving, the chosen filter sets the default suffix.
 */
#include "platform/qt/qt_file_dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <deque>

#include "platform/qt/latin1.h"

namespace vantrel {
namespace {

// Answers are taken from the front in the order they were queued. The shown and failures records
// stay for the test to inspect after End.
struct Script {
  bool running = false;
  std::deque<std::optional<std::string>> answers;
  std::vector<OpenDialogSettings> shown;
  std::vector<std::string> failures;
};

Script& TheScript() {
  static Script script;
  return script;
}

// Every dialog is recorded, even an unexpected one. An empty queue records a failure and answers
// nullopt, as Cancel would.
std::optional<std::string> ScriptedAnswer(const OpenDialogSettings& settings) {
  Script& script = TheScript();
  script.shown.push_back(settings);
  if (script.answers.empty()) {
    script.failures.push_back("unexpected file dialog for " + settings.fileName);
    return std::nullopt;
  }
  std::optional<std::string> answer = std::move(script.answers.front());
  script.answers.pop_front();
  return answer;
}

// "HEX Files|*.hex|All Files|*.*" as Qt's name filters: "HEX Files (*.hex)", ...
QStringList NameFilters(const std::string& filter) {
  const QStringList parts = FromLatin1(filter).split(QLatin1Char('|'));
  QStringList filters;
  // Parts are taken in pairs of description and patterns, and an odd trailing part is ignored. For
  // example, "HEX Files|*.hex;*.h86" gives "HEX Files (*.hex *.h86)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return filters;
}

// "Intel HEX (*.hex)" gives "hex"; a filter of several patterns or none gives nothing.
QString SuffixOf(const QString& nameFilter) {
  // For "Intel HEX (*.hex)", mid starts three characters past "(*." and stops before ")", giving
  // "hex". "All Files (*.*)" gives "*", which is refused.
  const qsizetype open = nameFilter.lastIndexOf(QStringLiteral("(*."));
  if (open < 0 || !nameFilter.endsWith(QLatin1Char(')'))) return {};
  const QString suffix = nameFilter.mid(open + 3, nameFilter.size() - open - 4);
  return suffix.contains(QLatin1Char(' ')) || suffix.contains(QLatin1Char('*')) ? QString() : suffix;
}

}  // namespace

void FileDialogScript::Begin() {
  // Assigning a fresh Script drops the answers, records and failures left from an earlier script.
  TheScript() = Script{};
  TheScript().running = true;
}

void FileDialogScript::ExpectFile(std::string path) { TheScript().answers.emplace_back(std::move(path)); }

void FileDialogScript::ExpectCancel() { TheScript().answers.emplace_back(std::nullopt); }

void FileDialogScript::End() { TheScript().running = false; }

bool FileDialogScript::Running() { return TheScript().running; }

const std::vector<OpenDialogSettings>& FileDialogScript::Shown() { return TheScript().shown; }

const std::vector<std::string>& FileDialogScript::Failures() { return TheScript().failures; }

int FileDialogScript::Unanswered() { return static_cast<int>(TheScript().answers.size()); }

QtFileDialogs::QtFileDialogs(QWidget* parent) : parent_(parent) {}

std::optional<std::string> QtFileDialogs::OpenFile(const OpenDialogSettings& settings) {
  // While a script runs, the scripted answer takes the place of the dialog entirely.
  if (FileDialogScript::Running()) return ScriptedAnswer(settings);

  QFileDialog dialog(parent_.data());
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // An existing file in an existing folder; a folder alone is no answer.
  dialog.setFileMode(settings.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setDefaultSuffix(FromLatin1(settings.defaultExtension));
  dialog.setNameFilters(NameFilters(settings.filter));
  // A name with its folder opens there.
  const QString name = QFile::decodeName(QByteArray::fromStdString(settings.fileName));
  // Only a name containing '/' chooses the starting folder, which is the absolute folder of that
  // name.
  if (name.contains(QLatin1Char('/'))) dialog.setDirectory(QFileInfo(name).absolutePath());
  // A wildcard name only chooses what is listed, as the first filter does.
  if (!settings.fileName.empty() && settings.fileName.find('*') == std::string::npos) {
    dialog.selectFile(FromLatin1(settings.fileName));
  }
  dialog.setSizeGripEnabled(true);
  // Cancel or an empty selection gives nullopt. A chosen path comes back in the file system's
  // encoding.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

std::optional<std::string> QtFileDialogs::SaveFile(const OpenDialogSettings& settings) {
  if (FileDialogScript::Running()) return ScriptedAnswer(settings);

  QFileDialog dialog(parent_.data());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(NameFilters(settings.filter));
  dialog.setDefaultSuffix(FromLatin1(settings.defaultExtension));
  // A filter with a single pattern switches the default suffix, so a name typed without an
  // extension takes that filter's suffix. A filter with several patterns leaves the previous
  // suffix in place.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& nameFilter) {
    if (const QString suffix = SuffixOf(nameFilter); !suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
  });
  dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(settings.fileName)));
  dialog.setSizeGripEnabled(true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

}  // namespace vantrel
