// "Set Port": the dialog refuses numbers outside 1..255 and stays open, and
// a number it accepts becomes the port that the window opens. Its list shows
// the machine's serial ports (here a list of the test's own) and follows
// them; a picked port is linked as the number and opened.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

#include "app/port_dialog.h"
#include "gui_support.h"

using namespace vantrel;
using namespace vantrel::gui_test;

namespace {

// The machine's serial ports as a test sets them; the dialog asks it every second.
struct ListedPorts final : SerialPortList {
  // Counts each call, so a test can tell that the dialog keeps polling, and returns whatever
  // `ports` holds at that moment, so a test changes the machine's ports by editing the vector.
  std::vector<SerialPortInfo> AvailablePorts() override {
    ++asked;
    return ports;
  }
  std::vector<SerialPortInfo> ports;
  int asked = 0;
};

// A USB adapter with every field filled; its IDs 0x0403 and 0x6001 show in the list as
// "0403:6001".
SerialPortInfo Adapter(const QString& device, const char* description) {
  SerialPortInfo port;
  port.device = QFile::encodeName(device).toStdString();
  port.description = description;
  port.manufacturer = "FTDI";
  port.serialNumber = "A50285BI";
  port.vendorId = 0x0403;
  port.productId = 0x6001;
  return port;
}

// A port with only its device path, whose other five cells show empty, as in "/dev/ttyS0|||||".
SerialPortInfo BuiltIn(const char* device) {
  SerialPortInfo port;
  port.device = device;
  return port;
}

// Each row of the list as its cells joined with "|".
QStringList Rows(const QWidget& dialog) {
  auto* list = Control<QTreeWidget>(dialog, "portsLV");
  QStringList rows;
  // Only top-level items are read, one string per row holding every column, so column order
  // matters to the expected strings.
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QStringList cells;
    for (int column = 0; column < list->columnCount(); ++column) cells << list->topLevelItem(i)->text(column);
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

// The first column, the device path, of the selected row, or an empty string when nothing is
// selected.
QString Picked(const QWidget& dialog) {
  const QList<QTreeWidgetItem*> picked = Control<QTreeWidget>(dialog, "portsLV")->selectedItems();
  return picked.isEmpty() ? QString() : picked.front()->text(0);
}

// Clicks the row of `device`, as a user picks it.
void Pick(QWidget& dialog, const QString& device) {
  auto* list = Control<QTreeWidget>(dialog, "portsLV");
  // Matches the device path exactly in column 0; the check fails the test when the path is missing
  // or listed twice.
  const QList<QTreeWidgetItem*> found = list->findItems(device, Qt::MatchExactly, 0);
  QVERIFY2(found.size() == 1, qPrintable(device));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
  // Confirms that the click selected this row and not a neighbour.
  QCOMPARE(Picked(dialog), device);
}

// Where the folder's link for a number points, e.g. 12 reads "COM12"; empty when that entry is no
// link.
QString LinkTarget(const ProgramFolder& folder, int number) {
  return QFileInfo(folder.FilePath(QStringLiteral("COM%1").arg(number))).symLinkTarget();
}

// Clears the edit by selecting all and deleting, then types key by key, so the edit's own input
// rules filter each character as they would for a user.
void Type(QLineEdit& edit, const QString& text) {
  edit.selectAll();
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QTest::keyClicks(&edit, text);
}

// Runs `user` on the port dialog once the window's "Set Port" has opened it.
void WithPortDialog(TForm2& form, std::function<void(TportFM&)> user) {
  // The handler is registered before the click because the click runs the dialog modally and
  // returns only once it closes.
  bool reached = false;
  WhenModalOpens<TportFM>([&](TportFM& dialog) {
    reached = true;
    user(dialog);
    if (dialog.isVisible()) dialog.reject();  // never leave the test hanging
  });
  QTest::mouseClick(Control<QPushButton>(form, "portButt"), Qt::LeftButton);
  // Fails when the click opened no dialog, so checks inside `user` can never pass unseen.
  QVERIFY2(reached, "the port dialog did not open");
}

}  // namespace

// Each slot makes its own folder, ports and boxes, so links and expected boxes never carry over
// between tests.
class PortDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void dialogAsDesigned();
  void listShowsThePortsAndTheirLinks();
  void listFollowsPortsComingAndGoing();
  void editTakesThreeDigitsOnly();
  void numbersOutsideThePortRangeAreRefused_data();
  void numbersOutsideThePortRangeAreRefused();
  void acceptedNumberBecomesThePort();
  void cancelKeepsThePort();
  void pickedPortIsLinkedAndOpened();
  void fileInTheLinksPlaceIsLeftAlone();
};

void PortDialogTest::dialogAsDesigned() {
  QtMessageBoxes boxes(nullptr);
  ListedPorts ports;
  ProgramFolder folder;
  TportFM dialog(nullptr, boxes, ports, QFile::encodeName(folder.Path()).toStdString());
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Set COM Port"));
  // Equal minimum and maximum sizes keep the user from resizing the dialog.
  QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
  // The number edit and the buttons where they always were; the list below.
  QCOMPARE(Control<QLineEdit>(dialog, "Edit1")->geometry(), QRect(16, 16, 169, 21));
  QCOMPARE(Control<QPushButton>(dialog, "okButt")->geometry(), QRect(16, 52, 75, 25));
  QCOMPARE(Control<QPushButton>(dialog, "canButt")->geometry(), QRect(110, 52, 75, 25));
  const QRect list = Control<QTreeWidget>(dialog, "portsLV")->geometry();
  // The list must start below the buttons and lie wholly inside the dialog.
  QVERIFY(list.top() > Control<QPushButton>(dialog, "okButt")->geometry().bottom());
  QVERIFY(dialog.rect().contains(list));
  QStringList headings;
  for (int column = 0; column < 6; ++column) headings << Control<QTreeWidget>(dialog, "portsLV")->headerItem()->text(column);
  QCOMPARE(headings, QStringList({"Device", "Description", "Manufacturer", "Serial number", "USB ID", "Linked as"}));
  QCOMPARE(Control<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral("1"));
  QCOMPARE(Control<QLineEdit>(dialog, "Edit1")->maxLength(), 3);
  QCOMPARE(Control<QPushButton>(dialog, "okButt")->text(), QStringLiteral("OK"));
  QCOMPARE(Control<QPushButton>(dialog, "canButt")->text(), QStringLiteral("Cancel"));
  // SetPort writes the number into the edit, and GetPort reads it back from there.
  dialog.SetPort(42);
  QCOMPARE(Control<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral("42"));
  QCOMPARE(dialog.GetPort(), 42);
}

// Two links to the same board, COM3 and COM9, make its row end in "COM3, COM9"; the adapter is
// listed second yet expected first, above the built-in port.
void PortDialogTest::listShowsThePortsAndTheirLinks() {
  QtMessageBoxes boxes(nullptr);
  ProgramFolder folder;
  HandPlayedBoard board;
  folder.LinkComPort(3, board.Device());
  folder.LinkComPort(9, board.Device());
  ListedPorts ports;
  ports.ports = {BuiltIn("/dev/ttyS0"), Adapter(board.Device(), "FT232R USB UART")};

  TportFM dialog(nullptr, boxes, ports, QFile::encodeName(folder.Path()).toStdString());

  QCOMPARE(Rows(dialog), QStringList({board.Device() + "|FT232R USB UART|FTDI|A50285BI|0403:6001|COM3, COM9",
                                      "/dev/ttyS0|||||"}));
  QCOMPARE(Picked(dialog), QString());  // nothing is picked for the user
}

// Covers both the timer and a direct RefreshPorts: rows come and go while the selection follows
// its device, not its row index.
void PortDialogTest::listFollowsPortsComingAndGoing() {
  QtMessageBoxes boxes(nullptr);
  ProgramFolder folder;
  ListedPorts ports;
  ports.ports = {BuiltIn("/dev/ttyS0")};
  TportFM dialog(nullptr, boxes, ports, QFile::encodeName(folder.Path()).toStdString());
  dialog.show();
  Pick(dialog, "/dev/ttyS0");

  // An adapter plugged in while the dialog is open shows up within a second or so.
  ports.ports.push_back(Adapter("/dev/ttyUSB0", "CP2102 USB to UART Bridge Controller"));
  // 2500 ms leaves room for more than two of the once-a-second polls.
  QTRY_COMPARE_WITH_TIMEOUT(Rows(dialog).size(), 2, 2500);
  QCOMPARE(Rows(dialog).front(), QStringLiteral("/dev/ttyUSB0|CP2102 USB to UART Bridge Controller|FTDI|A50285BI|0403:6001|"));
  // ttyS0 moved from the first row to the second, yet stays selected.
  QCOMPARE(Picked(dialog), QStringLiteral("/dev/ttyS0"));  // the pick stays on its port

  // Linked meanwhile from outside: the list says so at the next refresh.
  folder.LinkComPort(2, QStringLiteral("/dev/ttyS0"));
  dialog.RefreshPorts();
  QCOMPARE(Rows(dialog).back(), QStringLiteral("/dev/ttyS0|||||COM2"));
  QCOMPARE(Picked(dialog), QStringLiteral("/dev/ttyS0"));

  // The picked port unplugged: its row and the pick go.
  ports.ports.erase(ports.ports.begin());
  dialog.RefreshPorts();
  QCOMPARE(Rows(dialog).size(), 1);
  QCOMPARE(Picked(dialog), QString());
  // PickedDevice clears with the selection, so an OK now would link nothing.
  QCOMPARE(dialog.PickedDevice(), std::string());

  // Counting from after the direct refreshes shows that only the timer raised the count.
  const int asked = ports.asked;
  QTRY_VERIFY_WITH_TIMEOUT(ports.asked > asked, 3000);  // it keeps asking while open, once a second
  dialog.reject();
}

void PortDialogTest::editTakesThreeDigitsOnly() {
  QtMessageBoxes boxes(nullptr);
  ListedPorts ports;
  ProgramFolder folder;
  TportFM dialog(nullptr, boxes, ports, QFile::encodeName(folder.Path()).toStdString());
  auto* edit = Control<QLineEdit>(dialog, "Edit1");
  // Worked: of "1a2-b3 45" the letters, the minus and the space are refused, and the
  // three-character limit drops 4 and 5, leaving "123".
  Type(*edit, QStringLiteral("1a2-b3 45"));
  QCOMPARE(edit->text(), QStringLiteral("123"));
  Type(*edit, QString());
  QCOMPARE(dialog.GetPort(), 1);  // empty text is no number
}

// One refused text per row: below the range, above it, and no digits at all.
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
  // Exactly one box is expected per row, the refusal; AllAsExpected fails on any other.
  MessageScript::Expect(BoxKind::Message);
  bool stayedOpen = false;

  WithPortDialog(*form, [&](TportFM& dialog) {
    Type(*Control<QLineEdit>(dialog, "Edit1"), text);
    QTest::mouseClick(Control<QPushButton>(dialog, "okButt"), Qt::LeftButton);
    // Read inside the handler while the modal dialog still runs; WithPortDialog then rejects it.
    stayedOpen = dialog.isVisible();
  });

  QVERIFY(stayedOpen);
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  QCOMPARE(MessageScript::Shown().back(), (ShownBox{BoxKind::Message, "ERROR: Invalid COM Port"}));
  // The window keeps its first port, COM1, after the refusal.
  QCOMPARE(form->ChosenComPort(), 1);
}

// Worked: 256 is refused with the one expected box and the dialog stays open; "007" is then
// accepted as 7, so leading zeros count within the three digits.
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
  QCOMPARE(form->ChosenComPort(), 7);
  // COM7 points nowhere in the test folder: the window tried it and says so.
  QCOMPARE(form->Port().ComNumber(), 7);
  const QStringList lines = LogLines(*form);
  // The last three log lines are the failed open of COM7, its device, and a hint, because COM7
  // leads nowhere.
  QCOMPARE(lines.at(lines.size() - 3), QStringLiteral("ERROR: Communication port not active"));
  QVERIFY(lines.at(lines.size() - 2).startsWith("COM7 is "));
  QVERIFY(lines.back().startsWith("Hint: "));
  QCOMPARE(Control<QLabel>(*form, "portLabel")->text(), QStringLiteral("???"));
  QCOMPARE(LinkTarget(folder, 7), folder.FilePath("nowhere"));  // no pick, no link
}

// Cancel leaves the chosen port, the open port and the log as they were, and expects no box.
void PortDialogTest::cancelKeepsThePort() {
  ProgramFolder folder;
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  const int linesBefore = form->Log().LineCount();

  WithPortDialog(*form, [&](TportFM& dialog) {
    Type(*Control<QLineEdit>(dialog, "Edit1"), QStringLiteral("9"));
    QTest::mouseClick(Control<QPushButton>(dialog, "canButt"), Qt::LeftButton);
  });

  QCOMPARE(form->ChosenComPort(), 1);
  QCOMPARE(form->Port().ComNumber(), 1);
  QCOMPARE(form->Log().LineCount(), linesBefore);
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void PortDialogTest::pickedPortIsLinkedAndOpened() {
  ProgramFolder folder;
  HandPlayedBoard first;
  HandPlayedBoard second;
  folder.LinkComPort(1, first.Device());
  ScriptedBoxes boxes;
  ListedPorts ports;
  ports.ports = {BuiltIn("/dev/ttyS0"), Adapter(second.Device(), "FT232R USB UART")};
  // The ports are passed so the dialog lists the second board; at start the window opens COM1 on
  // the first board.
  auto form = StartForm2(folder, &ports);  // COM1 open on the first board
  QVERIFY(first.Receives("\x01"));  // its PC Connect
  // The reply's second byte shows in the log as the software version, as 0x07 later shows as 7.
  first.Send("\x01\x05");
  // Waits for the start-up exchange to finish before the dialog opens, so later bytes belong to
  // the new board.
  QTRY_VERIFY(form->Cycle().State() == 0);

  // The same number, now linked to the second board: the port moves there.
  WithPortDialog(*form, [&](TportFM& dialog) {
    Pick(dialog, second.Device());
    QTest::mouseClick(Control<QPushButton>(dialog, "okButt"), Qt::LeftButton);
  });

  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  // With a device picked, OK repoints the link of the number in the edit, here still 1, and
  // reopens that number.
  QCOMPARE(LinkTarget(folder, 1), second.Device());
  QCOMPARE(form->ChosenComPort(), 1);
  QCOMPARE(form->Port().DeviceName(), second.Device());
  QCOMPARE(Control<QLabel>(*form, "portLabel")->text(), QStringLiteral("1"));
  QVERIFY(second.Receives("\x01"));  // PC Connect to the board just linked
  second.Send("\x01\x07");
  // Waits for the exchange with the second board to end with an empty log line.
  QTRY_COMPARE(form->Log().LastLine(), std::string());
  QVERIFY(LogLines(*form).contains("Software Version         = 7"));
  // Nothing was sent to the first board after the move.
  QCOMPARE(first.Pending(), std::string());

  // Another number for the same board, its row double-clicked: a second
  // link, opened under that number.
  WithPortDialog(*form, [&](TportFM& dialog) {
    // Typing 12 before the double-click makes the new link COM12, while COM1 keeps pointing at the
    // same board.
    Type(*Control<QLineEdit>(dialog, "Edit1"), QStringLiteral("12"));
    auto* list = Control<QTreeWidget>(dialog, "portsLV");
    const QPoint row = list->visualItemRect(list->findItems(second.Device(), Qt::MatchExactly).front()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);  // a double-click's first click
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
  });
  // The double-click accepted the dialog by itself, since WithPortDialog would otherwise have
  // rejected it.
  QCOMPARE(LinkTarget(folder, 12), second.Device());
  QCOMPARE(form->ChosenComPort(), 12);
  QCOMPARE(Control<QLabel>(*form, "portLabel")->text(), QStringLiteral("12"));
  QVERIFY(second.Receives("\x01"));
}

void PortDialogTest::fileInTheLinksPlaceIsLeftAlone() {
  ProgramFolder folder;
  HandPlayedBoard board;
  // COM4 is removed first so that a plain file takes its place, whatever the folder held there.
  QFile::remove(folder.FilePath("COM4"));
  {
    QFile file(folder.FilePath("COM4"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file closes at the end of this block, before the dialog looks at it.
    file.write("notes of the user's own");
  }
  ScriptedBoxes boxes;
  ListedPorts ports;
  ports.ports = {Adapter(board.Device(), "FT232R USB UART")};
  auto form = StartForm2(folder, &ports);
  const QStringList logBefore = LogLines(*form);
  MessageScript::Expect(BoxKind::Message);
  bool stayedOpen = false;

  WithPortDialog(*form, [&](TportFM& dialog) {
    Type(*Control<QLineEdit>(dialog, "Edit1"), QStringLiteral("4"));
    Pick(dialog, board.Device());
    QTest::mouseClick(Control<QPushButton>(dialog, "okButt"), Qt::LeftButton);
    stayedOpen = dialog.isVisible();
  });

  QVERIFY(stayedOpen);
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  // The two carriage returns split the message into the error and the advice.
  QCOMPARE(MessageScript::Shown().back(),
           (ShownBox{BoxKind::Message,
                     "ERROR: COM4 in the program folder is not a link\r\r"
                     "It was left as it is: move it away to link a port as COM4, or choose another number"}));
  QFile file(folder.FilePath("COM4"));
  // Still a regular file holding the user's text, not replaced by a link.
  QVERIFY(!QFileInfo(file.fileName()).isSymLink() && file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), QByteArray("notes of the user's own"));
  QCOMPARE(form->ChosenComPort(), 1);
  QCOMPARE(form->Port().ComNumber(), 1);
  // Neither the log nor the board saw anything from the refused pick.
  QCOMPARE(LogLines(*form), logBefore);
  QCOMPARE(board.Pending(), std::string());
}

VANTREL_GUI_TEST_MAIN(PortDialogTest)
#include "port_dialog_test.moc"
