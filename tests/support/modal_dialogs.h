#pragma once
// The modal boxes and dialogs of the Qt tests: message boxes and file
// dialogs answered from a script given in advance (none is shown), and the
// program's own modal dialogs found and answered once they are open.

#include <QApplication>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "scripted_messages.h"

namespace vantrel {

using BoxKind = fakes::ScriptedMessages::Kind;

struct ShownBox {
  BoxKind kind;
  std::string text;  // as the program passed it, CR line breaks included
  bool operator==(const ShownBox&) const = default;
};

// The message boxes of the running test: while a script runs, the shared
// scripted boxes (tests/support) answer every box of the program and none is
// shown; each box takes the next expected answer, and a box that was not
// expected (or of another kind) is recorded as a failure and answered No or
// Cancel.
class MessageScript {
 public:
  // Starts a script with nothing expected and nothing recorded.
  static void Begin();
  // The next box is of `kind` and is answered Yes/OK (true) or No/Cancel.
  static void Expect(BoxKind kind, bool answer = true);
  static void End();
  static bool Running();

  static std::vector<ShownBox> Shown();
  static const std::vector<std::string>& Failures();
  static int Unanswered();  // expected boxes that did not come yet
};

}  // namespace vantrel

namespace vantrel::gui_test {

// Starts a script of message boxes; at the end of the test body
// AllAsExpected tells whether any box came that was not expected, or an
// expected one did not come.
class ScriptedBoxes {
 public:
  ScriptedBoxes();
  ~ScriptedBoxes();
  // Call at the end of the test body (QVERIFY needs the test function).
  [[nodiscard]] bool AllAsExpected() const;
  QString Report() const;
};

// Starts a script of the file dialogs (FileDialogScript): each dialog takes
// the next answer given to the script, and one that was not expected is
// recorded as a failure and cancelled; AllAsExpected tells, at the end of the
// test body, whether every dialog was expected and every answer taken.
class ScriptedFileChoices {
 public:
  ScriptedFileChoices();
  ~ScriptedFileChoices();
  [[nodiscard]] bool AllAsExpected() const;
  QString Report() const;
};

// Acts once on the next modal dialog of type Dialog, as soon as it is open:
// it is looked for every 10 ms, for 5 s at most. Call it before the click
// that opens the dialog; the dialog's own event loop runs the look.
template <typename Dialog>
void WhenModalOpens(std::function<void(Dialog&)> act) {
  constexpr int kLookMs = 10;
  constexpr int kLooks = 500;
  auto* look = new QTimer(qApp);
  QObject::connect(look, &QTimer::timeout, look, [look, act, looksLeft = kLooks]() mutable {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr && --looksLeft > 0) return;
    look->stop();
    look->deleteLater();
    if (dialog != nullptr) act(*dialog);
  });
  look->start(kLookMs);
}

}  // namespace vantrel::gui_test
