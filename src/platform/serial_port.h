#pragma once
// The serial port as the board link needs it. The Qt shell implements it with
// Qt SerialPort (19200 baud, 8 data bits, no parity, 1 stop bit, no flow
// control, DTR off); tests use an in-memory port.
//
// Received bytes are not pulled through this interface: the owner of the port
// hands every arrival to CommandCycle::ApdComPort1TriggerAvail on the
// user-interface thread, in order.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com_port_numbers.h"
#include "platform/port_trouble.h"

namespace vantrel {

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Chooses COM port `number` (1..255); an open port is closed and reopened
  // under the new number. False when that fails (the port is then closed).
  virtual bool SetComNumber(int number) = 0;
  // Opens the chosen port; false when it cannot be opened.
  virtual bool Open() = 0;
  virtual bool IsOpen() const = 0;
  // Why the last Open (or the reopening of SetComNumber) failed, or why the
  // open port failed; nothing while it works or when the port cannot tell.
  virtual std::optional<PortOpenFailure> LastOpenFailure() const { return std::nullopt; }
  // The COM number chosen and the device it opened last (such as
  // /dev/ttyS0), for messages; empty when the port cannot tell.
  virtual int ComNumber() const { return 0; }
  virtual std::string DevicePath() const { return {}; }

  virtual void PutChar(std::uint8_t byte) = 0;
  virtual void PutString(std::string_view bytes) = 0;  // every byte unchanged
  // Drops every byte received and not yet handed on: a new command must not
  // take what the board sent after the last one ended for its reply.
  virtual void FlushInBuffer() = 0;
};

}  // namespace vantrel
