#include "platform/qt/qt_serial_port.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include "platform/qt/latin1.h"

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
  retryTimer_.setInterval(kLatePermissionRetryMilliseconds);
  QObject::connect(&retryTimer_, &QTimer::timeout, &port_, [this] { RetryOpen(); });
  QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] { ReadArrivals(); });
  QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                   [this](QSerialPort::SerialPortError error) { OnError(error); });
}

void QtSerialPort::OnBytesReceived(std::function<void(std::string_view)> handler) {
  received_ = std::move(handler);
}

void QtSerialPort::OnFailed(std::function<void()> handler) { failed_ = std::move(handler); }

PortOpening QtSerialPort::SetComNumber(int number) {
  if (number == number_ && IsOpen()) return PortOpening::kDone;  // the same port stays open
  number_ = number;
  if (!port_.isOpen() && !retries_) return PortOpening::kDone;
  Close();
  return Open();
}

PortOpening QtSerialPort::Open() {
  if (port_.isOpen()) return PortOpening::kDone;
  Close();  // an open still pending is given up: this one replaces it
  failing_ = false;
  device_ = chosenDevice_.isEmpty() ? ComPortDevice(folder_, number_) : chosenDevice_;
  port_.setPortName(device_);
  port_.setBaudRate(QSerialPort::Baud19200);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  const OpenAttempt first = TryOpen();
  retries_.emplace(first, SecondsSinceDeviceAppeared());
  if (retries_->Due()) {
    retryTimer_.start();
    return PortOpening::kPending;
  }
  retries_.reset();
  return port_.isOpen() ? PortOpening::kDone : PortOpening::kFailed;
}

void QtSerialPort::RetryOpen() {
  if (!retries_) return;  // given up
  retries_->Record(TryOpen());
  if (retries_->Due()) return;
  retryTimer_.stop();
  retries_.reset();
  if (settled_) settled_(port_.isOpen());
}

double QtSerialPort::SecondsSinceDeviceAppeared() const {
  const QDateTime changed = QFileInfo(device_).metadataChangeTime();
  return changed.isValid() ? changed.msecsTo(QDateTime::currentDateTime()) / 1000.0 : kLatePermissionSeconds;
}

OpenAttempt QtSerialPort::TryOpen() {
  openFailure_.reset();
  if (port_.open(QIODevice::ReadWrite)) {
    configuring_ = true;
    port_.setDataTerminalReady(false);  // a pseudo-terminal refuses: that is fine
    configuring_ = false;
    port_.clearError();
    return {true, PortTrouble::None};
  }
  const QSerialPort::SerialPortError error = port_.error();
  const QFileInfo file(device_);
  openFailure_ = OpenFailureOf(ToLatin1(device_), ToLatin1(port_.errorString()),
                               error == QSerialPort::DeviceNotFoundError ? OpenError::NotFound
                               : error == QSerialPort::PermissionError   ? OpenError::Permission
                                                                         : OpenError::Other,
                               file.exists(), file.isReadable() && file.isWritable(), ToLatin1(file.group()));
  return {false, openFailure_->trouble};
}

std::string QtSerialPort::DevicePath() const { return ToLatin1(device_); }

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

void QtSerialPort::FlushInBuffer() {
  // Both what Qt has read and what the system still holds.
  if (IsOpen()) port_.clear(QSerialPort::Input);
}

void QtSerialPort::Close() {
  retryTimer_.stop();
  retries_.reset();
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
        PortOpenFailure failure{ToLatin1(device_), ToLatin1(port_.errorString()), {}, PortTrouble::Other, {}};
        Close();
        // An unplugged adapter takes its device file with it.
        if (!QFileInfo::exists(device_)) failure.trouble = PortTrouble::Gone;
        openFailure_ = failure;
        if (failed_) failed_();
      },
      Qt::QueuedConnection);
}

}  // namespace vantrel
