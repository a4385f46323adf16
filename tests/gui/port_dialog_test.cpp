// "Set Port": the dialog refuses numbers outside 1..255 and stays open, and
// a number it accepts becomes the port that the window opens.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "app/port_dialog.h"
#include "gui_support.h"

using namespace vantrel;
using namespace vantrel::gui_test;

namespace {

void Type(QLineEdit& edit, const QString& text) {
  edit.selectAll();
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QTest::keyClicks(&edit, text);
}

// Runs `user` on the port dialog once the window's "Set Port" has opened it.
void WithPortDialog(TForm2& form, std::function<void(TportFM&)> user) {
  bool reached = false;
  QTimer::singleShot(0, &form, [&] {
    auto* dialog = qobject_cast<TportFM*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    reached = true;
    user(*dialog);
    if (dialog->isVisible()) dialog->reject();  // never leave the test hanging
  });
  QTest::mouseClick(Control<QPushButton>(form, "portButt"), Qt::LeftButton);
  QVERIFY2(reached, "the port dialog did not open");
}

}  // namespace

class PortDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void dialogAsDesigned();
  void editTakesThreeDigitsOnly();
  void numbersOutsideThePortRangeAreRefused_data();
  void numbersOutsideThePortRangeAreRefused();
  void acceptedNumberBecomesThePort();
  void cancelKeepsThePort();
};

void PortDialogTest::dialogAsDesigned() {
  QtMessageBoxes boxes(nullptr);
  TportFM dialog(nullptr, boxes);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Set COM Port"));
  QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
  QCOMPARE(Control<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral("1"));
  QCOMPARE(Control<QLineEdit>(dialog, "Edit1")->maxLength(), 3);
  QCOMPARE(Control<QPushButton>(dialog, "okButt")->text(), QStringLiteral("OK"));
  QCOMPARE(Control<QPushButton>(dialog, "canButt")->text(), QStringLiteral("Cancel"));
  dialog.SetPort(42);
  QCOMPARE(Control<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral("42"));
  QCOMPARE(dialog.GetPort(), 42);
}

void PortDialogTest::editTakesThreeDigitsOnly() {
  QtMessageBoxes boxes(nullptr);
  TportFM dialog(nullptr, boxes);
  auto* edit = Control<QLineEdit>(dialog, "Edit1");
  Type(*edit, QStringLiteral("1a2-b3 45"));
  QCOMPARE(edit->text(), QStringLiteral("123"));
  Type(*edit, QString());
  QCOMPARE(dialog.GetPort(), 1);  // empty text is no number
}

void PortDialogTest::numbersOutsideThePortRangeAreRefused_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("0") << "0";
  QTest::newRow("256") << "256";
  QTest::newRow("empty") << "";
}

void PortDialogTest::numbersOutsideThePortRangeAreRefused() {
  QFETCH(QString, text);
  ProgramFolder folder;
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  MessageScript::Expect(BoxKind::Message);
  bool stayedOpen = false;

  WithPortDialog(*form, [&](TportFM& dialog) {
    Type(*Control<QLineEdit>(dialog, "Edit1"), text);
    QTest::mouseClick(Control<QPushButton>(dialog, "okButt"), Qt::LeftButton);
    stayedOpen = dialog.isVisible();
  });

  QVERIFY(stayedOpen);
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  QCOMPARE(MessageScript::Shown().back(), (ShownBox{BoxKind::Message, "ERROR: Invalid COM Port"}));
  QCOMPARE(form->Ports().iSerialPort, 1);
}

void PortDialogTest::acceptedNumberBecomesThePort() {
  ProgramFolder folder;
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  MessageScript::Expect(BoxKind::Message);
  bool closedOnOk = false;

  WithPortDialog(*form, [&](TportFM& dialog) {
    auto* edit = Control<QLineEdit>(dialog, "Edit1");
    QCOMPARE(edit->text(), QStringLiteral("1"));
    Type(*edit, QStringLiteral("256"));
    QTest::mouseClick(Control<QPushButton>(dialog, "okButt"), Qt::LeftButton);
    Type(*edit, QStringLiteral("007"));
    QTest::mouseClick(Control<QPushButton>(dialog, "okButt"), Qt::LeftButton);
    closedOnOk = !dialog.isVisible() && dialog.result() == QDialog::Accepted;
  });

  QVERIFY(closedOnOk);
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  QCOMPARE(form->Ports().iSerialPort, 7);
  // COM7 points nowhere in the test folder: the window tried it and says so.
  QCOMPARE(form->Port().ComNumber(), 7);
  const auto lines = form->Log().Lines();
  QCOMPARE(lines.at(lines.size() - 2), std::string("ERROR: Communication port not active"));
  QVERIFY(lines.back().starts_with("COM7 is "));
  QCOMPARE(Control<QLabel>(*form, "portLabel")->text(), QStringLiteral("???"));
}

void PortDialogTest::cancelKeepsThePort() {
  ProgramFolder folder;
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  const int linesBefore = form->Log().LineCount();

  WithPortDialog(*form, [&](TportFM& dialog) {
    Type(*Control<QLineEdit>(dialog, "Edit1"), QStringLiteral("9"));
    QTest::mouseClick(Control<QPushButton>(dialog, "canButt"), Qt::LeftButton);
  });

  QCOMPARE(form->Ports().iSerialPort, 1);
  QCOMPARE(form->Port().ComNumber(), 1);
  QCOMPARE(form->Log().LineCount(), linesBefore);
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

VANTREL_GUI_TEST_MAIN(PortDialogTest)
#include "port_dialog_test.moc"
