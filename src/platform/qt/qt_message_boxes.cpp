#include "platform/qt/qt_message_boxes.h"

#include <QMessageBox>
#include <deque>

#include "platform/qt/latin1.h"

namespace vantrel {
namespace {

struct Expected {
  BoxKind kind;
  bool answer;
};

struct Script {
  bool running = false;
  std::deque<Expected> expected;
  std::vector<ShownBox> shown;
  std::vector<std::string> failures;
};

Script& TheScript() {
  static Script script;
  return script;
}

const char* KindName(BoxKind kind) {
  switch (kind) {
    case BoxKind::Message: return "message";
    case BoxKind::YesNo: return "Yes/No";
    case BoxKind::OkCancel: return "OK/Cancel";
    case BoxKind::Information: return "information";
    case BoxKind::Error: return "error";
  }
  return "?";
}

bool ScriptedAnswer(BoxKind kind, std::string_view text) {
  Script& script = TheScript();
  script.shown.push_back({kind, std::string(text)});
  if (script.expected.empty()) {
    script.failures.push_back(std::string("unexpected ") + KindName(kind) + " box: " + std::string(text));
    return false;
  }
  const Expected next = script.expected.front();
  script.expected.pop_front();
  if (next.kind != kind) {
    script.failures.push_back(std::string("expected a ") + KindName(next.kind) + " box, got a " + KindName(kind) +
                              " box: " + std::string(text));
    return false;
  }
  return next.answer;
}

}  // namespace

void MessageScript::Begin() {
  TheScript() = Script{};
  TheScript().running = true;
}

void MessageScript::Expect(BoxKind kind, bool answer) { TheScript().expected.push_back({kind, answer}); }

void MessageScript::End() { TheScript().running = false; }

bool MessageScript::Running() { return TheScript().running; }

const std::vector<ShownBox>& MessageScript::Shown() { return TheScript().shown; }

const std::vector<std::string>& MessageScript::Failures() { return TheScript().failures; }

int MessageScript::Unanswered() { return static_cast<int>(TheScript().expected.size()); }

QtMessageBoxes::QtMessageBoxes(QWidget* parent) : parent_(parent) {}

void QtMessageBoxes::ShowMessage(std::string_view text) { Show(BoxKind::Message, text); }

bool QtMessageBoxes::ConfirmYesNo(std::string_view text) { return Show(BoxKind::YesNo, text); }

bool QtMessageBoxes::ConfirmOkCancel(std::string_view text) { return Show(BoxKind::OkCancel, text); }

void QtMessageBoxes::ShowInformation(std::string_view text) { Show(BoxKind::Information, text); }

void QtMessageBoxes::ShowError(std::string_view text) { Show(BoxKind::Error, text); }

bool QtMessageBoxes::Show(BoxKind kind, std::string_view text) {
  if (MessageScript::Running()) return ScriptedAnswer(kind, text);

  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  QMessageBox::StandardButton yes = QMessageBox::Ok;
  switch (kind) {
    case BoxKind::Message: break;
    case BoxKind::YesNo:
      icon = QMessageBox::Question;
      buttons = QMessageBox::Yes | QMessageBox::No;
      yes = QMessageBox::Yes;
      break;
    case BoxKind::OkCancel:
      icon = QMessageBox::Question;
      buttons = QMessageBox::Ok | QMessageBox::Cancel;
      break;
    case BoxKind::Information: icon = QMessageBox::Information; break;
    case BoxKind::Error: icon = QMessageBox::Critical; break;
  }
  QMessageBox box(icon, QStringLiteral("Vantrel"), ScreenText(text), buttons, parent_.data());
  box.setTextFormat(Qt::PlainText);
  return box.exec() == yes;
}

}  // namespace vantrel
