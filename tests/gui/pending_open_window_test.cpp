// The window while the port's open pends (a new adapter that refuses the
// user for permission until udev has set its group): the button panel takes
// no clicks, and the open is answered when it has settled, with the lines,
// label and PC Connect of an open that settles at once.

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <optional>
#include <string>

#include "../support/late_permission.h"
#include "gui_support.h"

using namespace vantrel;
using namespace vantrel::gui_test;

namespace {

const QString kNotActive = QStringLiteral("ERROR: Communication port not active");
// The bound of every wait on a state: generous, for a loaded machine.
constexpr int kPatienceMs = 20000;

// The window started with COM1 pointing nowhere; COM1 then leads to a board
// whose device has just appeared.
struct WindowAndNewAdapter {
  WindowAndNewAdapter() {
    form = StartForm2(folder);
    folder.LinkComPort(1, board.Device());
    // A user refused the device still finds the link.
    QFile::setPermissions(folder.Path(), QFile::permissions(folder.Path()) | QFileDevice::ReadGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    before = form->Log().LineCount();
  }

  // Set Port to COM1 while its device refuses the user: true when the open pends.
  [[nodiscard]] bool ChooseWhileRefused() {
    permission.emplace(QFile::encodeName(board.Device()).toStdString());
    form->ChooseComPort(1);
    return form->Driver().OpenPending();
  }
  QStringList NewLines() const { return LogLines(*form).mid(before); }
  QWidget* Panel() const { return Control<QWidget>(*form, "rzPanel"); }
  QString PortLabel() const { return Control<QLabel>(*form, "portLabel")->text(); }

  ProgramFolder folder;
  HandPlayedBoard board;
  std::unique_ptr<TForm2> form;
  int before = 0;
  std::optional<fixtures::LatePermission> permission;  // ends first: the window writes its settings as root again
};

}  // namespace

class PendingOpenWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void commandsWaitUntilTheOpenHasSettled();
  void refusedForGoodSaysWhy();
  void closingWhileTheOpenPendsIsSafe();
};

void PendingOpenWindowTest::commandsWaitUntilTheOpenHasSettled() {
  ScriptedBoxes boxes;
  WindowAndNewAdapter window;

  QVERIFY(window.ChooseWhileRefused());
  QVERIFY(!window.Panel()->isEnabled());
  QTest::mouseClick(Control<QPushButton>(*window.form, "modeButt"), Qt::LeftButton);  // goes nowhere
  QTimer::singleShot(300, [&window] { window.permission->Allow(); });

  QTRY_COMPARE_WITH_TIMEOUT(window.PortLabel(), QStringLiteral("1"), kPatienceMs);
  QVERIFY(window.board.Receives("\x01"));  // PC Connect, at the tick after the open
  window.board.Send("\x01\x17");
  QTRY_VERIFY_WITH_TIMEOUT(window.form->Cycle().IsIdle(), kPatienceMs);
  QTest::qWait(400);  // a second PC Connect would go out at one of these ticks
  QCOMPARE(window.board.Pending(), std::string());
  QCOMPARE(window.NewLines(), (QStringList{"Query: PC Connect... >OK", "", "Software Version         = 23", ""}));
  QVERIFY(window.Panel()->isEnabled());
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void PendingOpenWindowTest::refusedForGoodSaysWhy() {
  ScriptedBoxes boxes;
  WindowAndNewAdapter window;

  QVERIFY(window.ChooseWhileRefused());
  QTRY_VERIFY_WITH_TIMEOUT(!window.form->Driver().OpenPending(), kPatienceMs);

  const QString device = window.board.Device();
  const QString deviceGroup = QFileInfo(device).group();
  const QString group = deviceGroup == "root" ? QStringLiteral("dialout") : deviceGroup;  // as a serial adapter's
  QCOMPARE(window.NewLines(),
           (QStringList{kNotActive, "COM1 is " + device + ": Permission denied",
                        "Hint: your user may not use this port. Join the group " + group + ": sudo usermod -aG " +
                            group + " $USER",
                        "Hint: a new group counts from the next log-in: log out and in again, then press [Set Port]"}));
  QCOMPARE(window.PortLabel(), QStringLiteral("???"));
  QVERIFY(window.Panel()->isEnabled());
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void PendingOpenWindowTest::closingWhileTheOpenPendsIsSafe() {
  ScriptedBoxes boxes;
  WindowAndNewAdapter window;
  QVERIFY(window.ChooseWhileRefused());

  QVERIFY(window.form->close());
  window.permission->Allow();

  QTest::qWait(400);  // the retry timer opens the port meanwhile
  QVERIFY(!window.form->Driver().OpenPending());
  QCOMPARE(window.NewLines(), QStringList());
  QCOMPARE(window.board.Pending(), std::string());  // no PC Connect for a closed window
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

VANTREL_GUI_TEST_MAIN(PendingOpenWindowTest)
#include "pending_open_window_test.moc"
