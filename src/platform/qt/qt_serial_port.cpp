#include "platform/qt/qt_serial_port.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

namespace vantrel {

QString ComPortDevice(const QString& folder, int number) {
  const QFileInfo entry(QDir(folder).filePath(QStringLiteral("COM%1").arg(number)));
  if (entry.isSymLink()) {
    // QSerialPort wants the device itself; a dangling link still names its
    // target so that opening fails rather than falling back to another port.
    const QString device = entry.canonicalFilePath();
    return device.isEmpty() ? entry.symLinkTarget() : device;
  }
  if (entry.exists()) return entry.absoluteFilePath();
#ifdef Q_OS_WIN
  return QStringLiteral("COM%1").arg(number);
#else
  return QStringLiteral("/dev/ttyS%1").arg(number - 1);
#endif
}

QtSerialPort::QtSerialPort(QString programFolder) : folder_(std::move(programFolder)) {
  QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] { ReadArrivals(); });
  QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                   [this](QSerialPort::SerialPortError error) { OnError(error); });
}

void QtSerialPort::OnBytesReceived(std::function<void(std::string_view)> handler) {
  received_ = std::move(handler);
}

void QtSerialPort::OnFailed(std::function<void()> handler) { failed_ = std::move(handler); }

bool QtSerialPort::SetComNumber(int number) {
  if (number == number_ && IsOpen()) return true;  // the same port stays open
  number_ = number;
  if (!port_.isOpen()) return true;
  Close();
  return Open();
}

bool QtSerialPort::Open() {
  if (port_.isOpen()) return true;
  failing_ = false;
  device_ = ComPortDevice(folder_, number_);
  port_.setPortName(device_);
  port_.setBaudRate(QSerialPort::Baud19200);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  if (!port_.open(QIODevice::ReadWrite)) return false;
  configuring_ = true;
  port_.setDataTerminalReady(false);  // a pseudo-terminal refuses: that is fine
  configuring_ = false;
  port_.clearError();
  return true;
}

bool QtSerialPort::IsOpen() const { return port_.isOpen() && !failing_; }

void QtSerialPort::PutChar(std::uint8_t byte) {
  const char c = static_cast<char>(byte);
  PutString(std::string_view(&c, 1));
}

void QtSerialPort::PutString(std::string_view bytes) {
  if (!IsOpen()) return;
  port_.write(bytes.data(), static_cast<qint64>(bytes.size()));
  // Out now rather than at the next turn of the event loop: the board waits
  // for each packet before it answers.
  port_.flush();
}

void QtSerialPort::Close() {
  if (port_.isOpen()) port_.close();
}

void QtSerialPort::ReadArrivals() {
  const QByteArray bytes = port_.readAll();
  if (bytes.isEmpty() || !received_) return;
  received_(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void QtSerialPort::OnError(QSerialPort::SerialPortError error) {
  if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError) return;
  if (configuring_ || failing_ || !port_.isOpen()) return;  // open failures are Open's result
  // A vanished device keeps its read notifier firing (ReadError on every
  // turn) until the port closes. Closing from inside the port's own signal is
  // not safe, so the port counts as closed now and closes on the next turn.
  failing_ = true;
  QMetaObject::invokeMethod(
      &port_,
      [this] {
        if (!failing_) return;  // reopened meanwhile: that port is sound
        Close();
        if (failed_) failed_();
      },
      Qt::QueuedConnection);
}

}  // namespace vantrel
