// The hint after "ERROR: Communication port not active" (and the device's
// line) with the real serial port on a pseudo-terminal: a port that another program holds, and a device
// that goes away while open. A device that refuses the user for permission
// is played in serial_port_test and pending_open_window_test.

#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSerialPort>

#include "app/port_dialog.h"
#include "gui_support.h"

using namespace vantrel;
using namespace vantrel::gui_test;

namespace {

const QString kNotActive = QStringLiteral("ERROR: Communication port not active");
const QString kGone =
    QStringLiteral("Hint: the device is not there (unplugged?). Plug the adapter in, or pick its port in [Set Port]");

void PressSetPortAndOk(TForm2& form) {
  WhenModalOpens<TportFM>([](TportFM& dialog) { dialog.okButtClick(); });
  QTest::mouseClick(Control<QPushButton>(form, "portButt"), Qt::LeftButton);
}

}  // namespace

class PortHintsTest : public QObject {
  Q_OBJECT

 private slots:
  void portHeldByAnotherProgramNamesItsLockFile();
  void deviceGoneWhileOpen();
};

void PortHintsTest::portHeldByAnotherProgramNamesItsLockFile() {
  ProgramFolder folder;
  HandPlayedBoard board;
  folder.LinkComPort(1, board.Device());
  QSerialPort other(board.Device());  // another program's hold: its lock file
  QVERIFY(other.open(QIODevice::ReadWrite));
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);

  const QStringList lines = LogLines(*form);
  QCOMPARE(lines.size(), 3);
  QCOMPARE(lines[0], kNotActive);
  QVERIFY2(lines[1].startsWith("COM1 is " + board.Device() + ": "), qPrintable(lines[1]));
  const QString lock = QStringLiteral("LCK..") + board.Device().mid(5).replace(QLatin1Char('/'), QLatin1Char('_'));
  const QRegularExpression hint(QStringLiteral("^Hint: another program holds the port \\(lock file /.*/%1: process %2, "
                                               "[^)]+\\)\\. Close that program, then press \\[Set Port\\]$")
                                    .arg(QRegularExpression::escape(lock))
                                    .arg(getpid()));
  QVERIFY2(hint.match(lines[2]).hasMatch(), qPrintable(lines[2]));

  // As the hint says: the other program closes, Set Port opens the port.
  other.close();
  PressSetPortAndOk(*form);
  QCOMPARE(Control<QLabel>(*form, "portLabel")->text(), QStringLiteral("1"));
  QVERIFY(board.Receives("\x01"));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void PortHintsTest::deviceGoneWhileOpen() {
  ProgramFolder folder;
  HandPlayedBoard board;
  folder.LinkComPort(1, board.Device());
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  QVERIFY(board.Receives("\x01"));
  board.Send("\x01\x05");
  QTRY_VERIFY(form->Cycle().IsIdle());
  const int before = form->Log().LineCount();

  board.HangUp();  // the pseudo-terminal goes, as an unplugged adapter's device does

  QTRY_COMPARE(Control<QLabel>(*form, "portLabel")->text(), QStringLiteral("???"));
  QCOMPARE(LogLines(*form).mid(before), QStringList({kNotActive, kGone}));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

VANTREL_GUI_TEST_MAIN(PortHintsTest)
#include "port_hints_test.moc"
