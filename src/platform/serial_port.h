#pragma once
// The serial port as the board link needs it. The Qt shell implements it with
// Qt SerialPort (19200 baud, 8 data bits, no parity, 1 stop bit, no flow
// control, DTR off); tests use an in-memory port.
//
// Received bytes are not pulled through this interface: the owner of the port
// hands every arrival to CommandCycle::ApdComPort1TriggerAvail on the
// user-interface thread, in order.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com_port_numbers.h"
#include "platform/port_trouble.h"

namespace vantrel {

// How a request to open went: done (the port is open, or for SetComNumber on
// a closed port, the number is chosen), failed (the port is closed;
// LastOpenFailure says why), or pending: the port tries again on a timer and
// reports once, later, through OnOpenSettled.
enum class PortOpening { kDone, kFailed, kPending };

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Chooses COM port `number` (1..255); an open port, or one whose open is
  // pending, is closed and opened again under the new number.
  virtual PortOpening SetComNumber(int number) = 0;
  // Opens the chosen port.
  virtual PortOpening Open() = 0;
  // Where a pending open reports, once, whether the port opened. A pending
  // open given up (the port closed, or a new open) never reports. Ports that
  // never pend need not keep it.
  virtual void OnOpenSettled(std::function<void(bool opened)> settled) { static_cast<void>(settled); }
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
