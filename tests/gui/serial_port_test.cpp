// The serial port adapter on a real pseudo-terminal: which device a COM
// number opens, bytes both ways, a peer that hangs up, and a device that
// refuses the user for permission just after it appeared.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "../support/late_permission.h"
#include "gui_support.h"
#include "platform/qt/qt_serial_port.h"

using namespace vantrel;
using namespace vantrel::gui_test;

namespace {

struct Recorder {
  std::string received;
  int failures = 0;
  std::vector<bool> settled;  // what each pending open reported

  void Attach(QtSerialPort& port) {
    port.OnBytesReceived([this](std::string_view bytes) { received.append(bytes); });
    port.OnFailed([this] { ++failures; });
    port.OnOpenSettled([this](bool opened) { settled.push_back(opened); });
  }
};

bool Done(PortOpening opening) { return opening == PortOpening::kDone; }

// The board's device refuses this process for permission until Allow.
fixtures::LatePermission RefusedForNow(const HandPlayedBoard& board) {
  return fixtures::LatePermission(QFile::encodeName(board.Device()).toStdString());
}

// A port whose COM number is linked to a pseudo-terminal of its own.
struct LinkedPort {
  explicit LinkedPort(int number) : port(folder.Path()) {
    folder.LinkComPort(number, board.Device());
    recorder.Attach(port);
  }

  ProgramFolder folder;
  HandPlayedBoard board;
  QtSerialPort port;
  Recorder recorder;
};

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

class SerialPortTest : public QObject {
  Q_OBJECT

 private slots:
  void comNumberChoosesTheDevice_data();
  void comNumberChoosesTheDevice();
  void bytesTravelBothWaysUnchanged();
  void peerHangingUpClosesThePortAndReportsOnce();
  void portThatFailedOpensAgain();
  void numberChangeMovesAnOpenPort();
  void closedPortDropsWrites();
  void deviceAllowedLateOpensOnItsOwn();
  void deviceRefusedForGoodSettlesAsFailed();
  void givenUpOpenReportsNothing_data();
  void givenUpOpenReportsNothing();
};

void SerialPortTest::comNumberChoosesTheDevice_data() {
  QTest::addColumn<QString>("entry");  // what COM3 in the program folder is
  QTest::addColumn<QString>("device");
  QTest::newRow("no entry: the system's port") << "none" << "/dev/ttyS2";
  QTest::newRow("link to a device") << "link" << "<target>";
  QTest::newRow("link to nothing: its target") << "dangling" << "<folder>/gone";
  QTest::newRow("plain entry") << "file" << "<folder>/COM3";
}

void SerialPortTest::comNumberChoosesTheDevice() {
  QFETCH(QString, entry);
  QFETCH(QString, device);
  const fixtures::TempFolder temp;
  const QString folder = QFile::decodeName(temp.Path().c_str());
  const QString target = folder + QStringLiteral("/ttyFAKE");
  QFile(target).open(QIODevice::WriteOnly);
  const QString com3 = folder + QStringLiteral("/COM3");
  if (entry == "link") QFile::link(target, com3);
  if (entry == "dangling") QFile::link(folder + QStringLiteral("/gone"), com3);
  if (entry == "file") QFile(com3).open(QIODevice::WriteOnly);
  device.replace(QStringLiteral("<target>"), QFileInfo(target).canonicalFilePath());
  device.replace(QStringLiteral("<folder>"), folder);

  QCOMPARE(ComPortDevice(folder, 3), device);
}

void SerialPortTest::bytesTravelBothWaysUnchanged() {
  LinkedPort linked(5);
  auto& [folder, board, port, recorder] = linked;

  QCOMPARE(port.SetComNumber(5), PortOpening::kDone);
  QCOMPARE(port.Open(), PortOpening::kDone);
  QVERIFY(port.IsOpen());
  QCOMPARE(port.DeviceName(), board.Device());

  const std::string all(reinterpret_cast<const char*>("\x00\x01\x0a\x0d\x11\x13\x7f\x80\xff"), 9);
  board.Send(all);
  QTRY_COMPARE(recorder.received, all);

  port.PutChar(1);
  port.PutString(all);
  QVERIFY(board.Receives(std::string("\x01") + all));
}

void SerialPortTest::peerHangingUpClosesThePortAndReportsOnce() {
  LinkedPort linked(2);
  auto& [folder, board, port, recorder] = linked;
  QVERIFY(Done(port.SetComNumber(2)) && Done(port.Open()));

  board.HangUp();

  QTRY_COMPARE(recorder.failures, 1);
  QVERIFY(!port.IsOpen());
  // No more reports, and no busy loop on a dead device: a spinning read
  // notifier would burn the whole wait in CPU time, an idle loop next to none.
  const double cpuBefore = CpuSeconds();
  QTest::qWait(400);
  QVERIFY(CpuSeconds() - cpuBefore < 0.2);
  QCOMPARE(recorder.failures, 1);
  port.PutChar(4);  // dropped
}

void SerialPortTest::portThatFailedOpensAgain() {
  LinkedPort linked(2);
  auto& [folder, first, port, recorder] = linked;
  QVERIFY(Done(port.SetComNumber(2)) && Done(port.Open()));
  first.HangUp();
  QTRY_COMPARE(recorder.failures, 1);

  HandPlayedBoard second;
  folder.LinkComPort(2, second.Device());
  QCOMPARE(port.SetComNumber(2), PortOpening::kDone);
  QCOMPARE(port.Open(), PortOpening::kDone);
  QCOMPARE(port.DeviceName(), second.Device());
  second.Send("\x01\x05");
  QTRY_COMPARE(recorder.received, std::string("\x01\x05"));
  QCOMPARE(recorder.failures, 1);
}

void SerialPortTest::numberChangeMovesAnOpenPort() {
  ProgramFolder folder;
  HandPlayedBoard one;
  HandPlayedBoard two;
  folder.LinkComPort(1, one.Device());
  folder.LinkComPort(2, two.Device());
  QtSerialPort port(folder.Path());
  QVERIFY(Done(port.SetComNumber(1)) && Done(port.Open()));

  QCOMPARE(port.SetComNumber(1), PortOpening::kDone);  // the same number: the open port stays
  QCOMPARE(port.DeviceName(), one.Device());
  QCOMPARE(port.SetComNumber(2), PortOpening::kDone);
  QVERIFY(port.IsOpen());
  QCOMPARE(port.DeviceName(), two.Device());
  QCOMPARE(port.SetComNumber(3), PortOpening::kFailed);  // COM3 points nowhere
  QVERIFY(!port.IsOpen());
}

void SerialPortTest::closedPortDropsWrites() {
  LinkedPort linked(2);
  auto& [folder, board, port, recorder] = linked;
  QCOMPARE(port.Open(), PortOpening::kFailed);  // COM1 points nowhere
  QVERIFY(!port.IsOpen());
  port.PutChar(1);
  port.PutString("\x04");

  // Nothing written meanwhile goes out once a port opens, and nothing after
  // it closed reaches the board.
  QVERIFY(Done(port.SetComNumber(2)) && Done(port.Open()));
  port.PutChar(2);
  QVERIFY(board.Receives("\x02"));
  port.Close();
  QVERIFY(!port.IsOpen());
  port.PutChar(3);
  port.PutString("\x04\x05");
  QTest::qWait(200);  // what a link delivers arrives within a few milliseconds
  QCOMPARE(board.Pending(), std::string());
}

void SerialPortTest::deviceAllowedLateOpensOnItsOwn() {
  LinkedPort linked(2);
  auto& [folder, board, port, recorder] = linked;
  port.UseDevice(board.Device());
  fixtures::LatePermission permission = RefusedForNow(board);

  QCOMPARE(port.Open(), PortOpening::kPending);
  QVERIFY(!port.IsOpen());
  QTimer::singleShot(300, [&permission] { permission.Allow(); });

  QTRY_COMPARE(recorder.settled, std::vector<bool>{true});
  QVERIFY(port.IsOpen());
  QVERIFY(!port.LastOpenFailure());
  port.PutChar(1);
  QVERIFY(board.Receives("\x01"));
}

void SerialPortTest::deviceRefusedForGoodSettlesAsFailed() {
  LinkedPort linked(2);
  auto& [folder, board, port, recorder] = linked;
  port.UseDevice(board.Device());
  fixtures::LatePermission permission = RefusedForNow(board);
  QElapsedTimer waited;
  waited.start();

  QCOMPARE(port.Open(), PortOpening::kPending);

  QTRY_COMPARE_WITH_TIMEOUT(recorder.settled, std::vector<bool>{false}, 5000);
  QVERIFY(waited.elapsed() >= 1900);  // tried again for 2 s
  QVERIFY(!port.IsOpen());
  const std::optional<PortOpenFailure> failure = port.LastOpenFailure();
  QVERIFY(failure);
  QCOMPARE(failure->trouble, PortTrouble::PermissionDenied);
  QCOMPARE(QString::fromStdString(failure->device), board.Device());
  QCOMPARE(QString::fromStdString(failure->accessGroup), QFileInfo(board.Device()).group());
}

// An open given up while pending (closed, opened again, or moved to another
// number) never reports: a late retry must not settle what nobody waits for.
void SerialPortTest::givenUpOpenReportsNothing_data() {
  QTest::addColumn<QString>("givenUpBy");
  QTest::addColumn<bool>("openAfter");
  QTest::newRow("Close") << "close" << false;
  QTest::newRow("a new open") << "open" << true;
  QTest::newRow("another number") << "number" << true;
}

void SerialPortTest::givenUpOpenReportsNothing() {
  QFETCH(QString, givenUpBy);
  QFETCH(bool, openAfter);
  LinkedPort linked(2);
  auto& [folder, board, port, recorder] = linked;
  port.UseDevice(board.Device());
  fixtures::LatePermission permission = RefusedForNow(board);
  QCOMPARE(port.Open(), PortOpening::kPending);
  permission.Allow();

  if (givenUpBy == "close") port.Close();
  if (givenUpBy == "open") QCOMPARE(port.Open(), PortOpening::kDone);
  if (givenUpBy == "number") QCOMPARE(port.SetComNumber(3), PortOpening::kDone);

  QTest::qWait(400);  // the retry timer would have fired a few times
  QCOMPARE(recorder.settled, std::vector<bool>{});
  QCOMPARE(port.IsOpen(), openAfter);
}

VANTREL_GUI_TEST_MAIN(SerialPortTest)
#include "serial_port_test.moc"
