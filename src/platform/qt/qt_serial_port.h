#pragma once
// The board's serial port on Qt SerialPort: 19200 baud, 8 data bits, no
// parity, 1 stop bit, no flow control, DTR off.
//
// COM port n is the entry "COM<n>" in the program folder when there is one (a
// link to /dev/ttyUSB0 or to the simulator's pseudo-terminal); otherwise the
// system's own n-th port.

#include <QSerialPort>
#include <QTimer>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/serial_port.h"

namespace vantrel {

// The device that COM port `number` opens, for the program folder `folder`.
QString ComPortDevice(const QString& folder, int number);

class QtSerialPort final : public SerialPort {
 public:
  explicit QtSerialPort(QString programFolder);

  // Every arrival of bytes, in order, on the user-interface thread.
  void OnBytesReceived(std::function<void(std::string_view)> handler);
  // The open port failed (device gone, peer hung up); it is already closed.
  // Called once per failure; a later Open or SetComNumber starts afresh.
  void OnFailed(std::function<void()> handler);

  // Opens `device` (such as /dev/ttyUSB0) instead of the COM port's device.
  void UseDevice(QString device) { chosenDevice_ = std::move(device); }

  PortOpening SetComNumber(int number) override;
  // A device refused for permission just after it appeared is tried again
  // on a timer (LatePermissionRetries): the open is pending, and the last
  // attempt settles it.
  PortOpening Open() override;
  void OnOpenSettled(std::function<void(bool opened)> settled) override { settled_ = std::move(settled); }
  bool IsOpen() const override;
  std::optional<PortOpenFailure> LastOpenFailure() const override { return openFailure_; }
  // Bytes for a closed port are dropped.
  void PutChar(std::uint8_t byte) override;
  void PutString(std::string_view bytes) override;
  void FlushInBuffer() override;

  // Closes the port, or gives up an open still pending.
  void Close();
  int ComNumber() const override { return number_; }
  std::string DevicePath() const override;
  // The device of the last Open, as ComPortDevice found it.
  QString DeviceName() const { return device_; }

 private:
  OpenAttempt TryOpen();
  // One more attempt of a retried open, on the retry timer.
  void RetryOpen();
  double SecondsSinceDeviceAppeared() const;
  void ReadArrivals();
  void OnError(QSerialPort::SerialPortError error);

  QString folder_;
  int number_ = 1;
  QString device_;
  QString chosenDevice_;
  std::optional<PortOpenFailure> openFailure_;
  QSerialPort port_;
  std::optional<LatePermissionRetries> retries_;  // while an open is pending
  QTimer retryTimer_;
  bool configuring_ = false;  // refusals while setting modem lines are normal
  bool failing_ = false;      // a failure is being handled: one report only
  std::function<void(std::string_view)> received_;
  std::function<void()> failed_;
  std::function<void(bool)> settled_;
};

}  // namespace vantrel
