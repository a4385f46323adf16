// The window's part in the board link, on a pseudo-terminal standing in for
// the board: received bytes and timer ticks reach the command cycle, a close
// while a command runs waits for Stop (unless the board hung up), a port that
// dies is reported once and can be opened again with "Set Port", a silent
// port is named after the time-out, and a broken codes file stops "Read ROM"
// before a byte goes out.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "app/port_dialog.h"
#include "gui_support.h"
#include "store/binary_list_file.h"

using namespace vantrel;
using namespace vantrel::gui_test;

namespace {

const std::string kPcConnect("\x01", 1);
const std::string kStop("\x04", 1);

// The main window started with COM1 linked to a pseudo-terminal of its own.
struct LinkedWindow {
  LinkedWindow() {
    folder.LinkComPort(1, board.Device());
    form = StartForm2(folder);
  }

  ProgramFolder folder;
  HandPlayedBoard board;
  std::unique_ptr<TForm2> form;
};

}  // namespace

class WindowBoardLinkTest : public QObject {
  Q_OBJECT

 private slots:
  void pcConnectAtStartUpIsAnswered();
  void closeWhileACommandRunsWaitsForStop();
  void portThatDiesIsReportedOnceAndOpensAgain();
  void oneCloseIsEnoughAfterTheBoardHungUp();
  void aSilentPortIsNamedAfterTheTimeOut();
  void aBrokenCodesRecordStopsReadRomBeforeAnyByte();
};

void WindowBoardLinkTest::pcConnectAtStartUpIsAnswered() {
  ScriptedBoxes boxes;
  LinkedWindow linked;
  auto& [folder, board, form] = linked;
  QCOMPARE(Control<QLabel>(*form, "portLabel")->text(), QStringLiteral("1"));

  QVERIFY(board.Receives(kPcConnect));  // at the first tick
  QVERIFY(!Control<QWidget>(*form, "rzPanel")->isEnabled());
  board.Send("\x01");
  board.Send("\x17");

  QTRY_VERIFY(form->Cycle().IsIdle());
  QCOMPARE(LogLines(*form), (QStringList{"Query: PC Connect... >OK", "", "Software Version         = 23", ""}));
  QVERIFY(Control<QWidget>(*form, "rzPanel")->isEnabled());
  QVERIFY(!Control<QTimer>(*form, "rzTimer")->isActive());
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void WindowBoardLinkTest::closeWhileACommandRunsWaitsForStop() {
  ScriptedBoxes boxes;
  LinkedWindow linked;
  auto& [folder, board, form] = linked;
  QVERIFY(board.Receives(kPcConnect));  // the board stays silent: a command runs

  QVERIFY(!form->close());
  QVERIFY(form->isVisible());
  QVERIFY(board.Receives(kStop));
  board.Send(kStop);

  QTRY_VERIFY(!form->isVisible());  // closed at the tick after the reply
  QCOMPARE(LogLines(*form).value(1), QStringLiteral("Cmd: Stop all... >OK"));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void WindowBoardLinkTest::portThatDiesIsReportedOnceAndOpensAgain() {
  ScriptedBoxes boxes;
  LinkedWindow linked;
  auto& [folder, first, form] = linked;
  QVERIFY(first.Receives(kPcConnect));
  first.Send("\x01\x17");
  QTRY_VERIFY(form->Cycle().IsIdle());

  first.HangUp();
  QTRY_COMPARE(Control<QLabel>(*form, "portLabel")->text(), QStringLiteral("???"));
  QTest::qWait(300);
  QCOMPARE(LogLines(*form).count(QString::fromLatin1(kPortNotActive)), 1);
  QVERIFY(!form->Port().IsOpen());

  HandPlayedBoard second;
  folder.LinkComPort(1, second.Device());
  QTimer::singleShot(0, form.get(), [] {
    if (auto* dialog = qobject_cast<TportFM*>(QApplication::activeModalWidget())) dialog->okButtClick();
  });
  QTest::mouseClick(Control<QPushButton>(*form, "portButt"), Qt::LeftButton);

  QVERIFY(form->Port().IsOpen());
  QCOMPARE(Control<QLabel>(*form, "portLabel")->text(), QStringLiteral("1"));
  QVERIFY(second.Receives(kPcConnect));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

// No Stop can reach a board that hung up: the close is not turned into one.
void WindowBoardLinkTest::oneCloseIsEnoughAfterTheBoardHungUp() {
  ScriptedBoxes boxes;
  LinkedWindow linked;
  auto& [folder, board, form] = linked;
  QVERIFY(board.Receives(kPcConnect));  // a command runs
  board.HangUp();
  QTRY_COMPARE(Control<QLabel>(*form, "portLabel")->text(), QStringLiteral("???"));  // reported
  QVERIFY(!form->Cycle().IsIdle());

  QVERIFY(form->close());
  QVERIFY(!form->isVisible());
  QCOMPARE(LogLines(*form).count(QString::fromLatin1(kPortNotActive)), 1);  // the hang-up's own report
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void WindowBoardLinkTest::aSilentPortIsNamedAfterTheTimeOut() {
  ScriptedBoxes boxes;
  LinkedWindow linked;
  auto& [folder, board, form] = linked;
  QVERIFY(board.Receives(kPcConnect));  // and no answer
  MessageScript::Expect(BoxKind::Message);  // the board is not responding

  QTRY_VERIFY_WITH_TIMEOUT(form->Cycle().IsIdle(), 5000);
  QCOMPARE(LogLines(*form),
           (QStringList{"Query: PC Connect... >FAIL", "", "ERROR: Communications reception timed out at index: 10",
                        QStringLiteral("COM1 is %1, which opened but did not answer: is the board powered and linked "
                                       "at this port?")
                            .arg(board.Device()),
                        ""}));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void WindowBoardLinkTest::aBrokenCodesRecordStopsReadRomBeforeAnyByte() {
  ScriptedBoxes boxes;
  ProgramFolder folder;
  HandPlayedBoard board;
  folder.LinkComPort(1, board.Device());
  folder.AddDefinition("1818-0229~67~400~400~0~10~-1~0~0~0~demo~0~0~0~");
  QVERIFY(SaveBinaryFile(QFile::encodeName(folder.FilePath(QStringLiteral("OCM.dat"))).toStdString(),
                         {"~~0FB~~~go to $3E~~AM~yes~"}));
  auto form = StartForm2(folder);
  QVERIFY(board.Receives(kPcConnect));
  board.Send("\x01\x17");
  QTRY_VERIFY(form->Cycle().IsIdle());
  ChooseChip(*form, 0);
  form->IgnoreVoltageQuestion(true);
  const QStringList before = LogLines(*form);
  MessageScript::Expect(BoxKind::Error);

  // The command ends by itself: no error unwinds through the press.
  QTest::failOnWarning(QRegularExpression("not accepted"));
  QTest::mousePress(Control<QPushButton>(*form, "RRbutt"), Qt::LeftButton);
  QTest::mouseRelease(Control<QPushButton>(*form, "RRbutt"), Qt::LeftButton);

  // The box opens once the press's handler has returned.
  QTRY_VERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  QVERIFY(MessageScript::Shown().back().text.find("carry field \"yes\"") != std::string::npos);
  QCOMPARE(LogLines(*form), before);
  QVERIFY(form->Cycle().IsIdle());
  QVERIFY(Control<QWidget>(*form, "rzPanel")->isEnabled());
  QCOMPARE(board.Pending(), std::string());
}

VANTREL_GUI_TEST_MAIN(WindowBoardLinkTest)
#include "window_board_link_test.moc"
