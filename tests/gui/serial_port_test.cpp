// The serial port adapter on a real pseudo-terminal: which device a COM
// number opens, bytes both ways, and a peer that hangs up.

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <ctime>
#include <string>

#include "gui_support.h"
#include "platform/qt/qt_serial_port.h"

using namespace vantrel;
using namespace vantrel::gui_test;

namespace {

struct Recorder {
  std::string received;
  int failures = 0;

  void Attach(QtSerialPort& port) {
    port.OnBytesReceived([this](std::string_view bytes) { received.append(bytes); });
    port.OnFailed([this] { ++failures; });
  }
};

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

  QVERIFY(port.SetComNumber(5));
  QVERIFY(port.Open());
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
  QVERIFY(port.SetComNumber(2) && port.Open());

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
  QVERIFY(port.SetComNumber(2) && port.Open());
  first.HangUp();
  QTRY_COMPARE(recorder.failures, 1);

  HandPlayedBoard second;
  folder.LinkComPort(2, second.Device());
  QVERIFY(port.SetComNumber(2));
  QVERIFY(port.Open());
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
  QVERIFY(port.SetComNumber(1) && port.Open());

  QVERIFY(port.SetComNumber(1));  // the same number: the open port stays
  QCOMPARE(port.DeviceName(), one.Device());
  QVERIFY(port.SetComNumber(2));
  QVERIFY(port.IsOpen());
  QCOMPARE(port.DeviceName(), two.Device());
  QVERIFY(!port.SetComNumber(3));  // COM3 points nowhere
  QVERIFY(!port.IsOpen());
}

void SerialPortTest::closedPortDropsWrites() {
  LinkedPort linked(2);
  auto& [folder, board, port, recorder] = linked;
  QVERIFY(!port.Open());  // COM1 points nowhere
  QVERIFY(!port.IsOpen());
  port.PutChar(1);
  port.PutString("\x04");

  // Nothing written meanwhile goes out once a port opens, and nothing after
  // it closed reaches the board.
  QVERIFY(port.SetComNumber(2) && port.Open());
  port.PutChar(2);
  QVERIFY(board.Receives("\x02"));
  port.Close();
  QVERIFY(!port.IsOpen());
  port.PutChar(3);
  port.PutString("\x04\x05");
  QTest::qWait(200);  // what a link delivers arrives within a few milliseconds
  QCOMPARE(board.Pending(), std::string());
}

VANTREL_GUI_TEST_MAIN(SerialPortTest)
#include "serial_port_test.moc"
