/*
 * Keeps one process-wide script of message boxes behind MessageScript's static functions, and
 * wraps it and FileDialogScript in guards for the Qt tests. Begin resets the scripted boxes, turns
 * an unexpected box into a recorded failure instead of an abort, and hands the boxes to
 * QtMessageBoxes; End detaches them again. Each guard begins its script in its constructor and
 * ends it in its destructor, and between them it reports unanswered expectations together with the
 * recorded failures.
 */
#include "modal_dialogs.h"

#include "platform/qt/qt_file_dialogs.h"
#include "platform/qt/qt_message_boxes.h"

namespace vantrel {
namespace {

struct Script {
  bool running = false;
  fakes::ScriptedMessages boxes;
  std::vector<std::string> failures;
};

// A function-local static, so every caller shares one Script, built on first use and never
// rebuilt.
Script& TheScript() {
  static Script script;
  return script;
}

}  // namespace

void MessageScript::Begin() {
  Script& script = TheScript();
  script.boxes = fakes::ScriptedMessages{};
  script.failures.clear();
  // The lambda holds a reference to the static Script, which outlives it. It replaces the default
  // handler, which aborts, so the test can go on and report the box.
  script.boxes.unexpected = [&script](std::string_view text) {
    script.failures.push_back("unexpected message box: " + std::string(text));
  };
  script.running = true;
  // The boxes are passed by address, so expectations added later with Expect reach this same
  // object.
  QtMessageBoxes::AnswerWith(&script.boxes);
}

void MessageScript::Expect(BoxKind kind, bool answer) { TheScript().boxes.Expect(kind, answer); }

void MessageScript::End() {
  TheScript().running = false;
  QtMessageBoxes::AnswerWith(nullptr);
}

bool MessageScript::Running() { return TheScript().running; }

std::vector<ShownBox> MessageScript::Shown() {
  const fakes::ScriptedMessages& boxes = TheScript().boxes;
  std::vector<ShownBox> shown;
  // Answer pushes to shown and shownKinds together, so equal indices belong to the same box.
  for (std::size_t i = 0; i < boxes.shown.size(); ++i) shown.push_back({boxes.shownKinds[i], boxes.shown[i]});
  return shown;
}

const std::vector<std::string>& MessageScript::Failures() { return TheScript().failures; }

int MessageScript::Unanswered() { return TheScript().boxes.Unanswered(); }

}  // namespace vantrel

namespace vantrel::gui_test {
namespace {

QString ReportOf(int unanswered, const char* what, const std::vector<std::string>& failures) {
  // For example, 2 unanswered with the failure "unexpected message box: X" gives "2 expected
  // box(es) did not come; unexpected message box: X".
  QString report = QStringLiteral("%1 expected %2 did not come").arg(unanswered).arg(QLatin1String(what));
  for (const std::string& failure : failures) report += QStringLiteral("; ") + QString::fromStdString(failure);
  return report;
}

}  // namespace

ScriptedBoxes::ScriptedBoxes() { MessageScript::Begin(); }

ScriptedBoxes::~ScriptedBoxes() { MessageScript::End(); }

bool ScriptedBoxes::AllAsExpected() const {
  return MessageScript::Failures().empty() && MessageScript::Unanswered() == 0;
}

QString ScriptedBoxes::Report() const { return ReportOf(MessageScript::Unanswered(), "box(es)", MessageScript::Failures()); }

ScriptedFileChoices::ScriptedFileChoices() { FileDialogScript::Begin(); }

ScriptedFileChoices::~ScriptedFileChoices() { FileDialogScript::End(); }

bool ScriptedFileChoices::AllAsExpected() const {
  return FileDialogScript::Failures().empty() && FileDialogScript::Unanswered() == 0;
}

QString ScriptedFileChoices::Report() const {
  return ReportOf(FileDialogScript::Unanswered(), "file dialog(s)", FileDialogScript::Failures());
}

}  // namespace vantrel::gui_test
