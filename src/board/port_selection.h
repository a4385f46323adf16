#pragma once
// Choosing and opening the COM port of the board.

#include <optional>
#include <string>
#include <string_view>

#include "board/command_cycle.h"
#include "platform/port_trouble.h"

namespace vantrel {

inline constexpr const char* kInvalidComPort = "ERROR: Invalid COM Port";

class PortSelection {
 public:
  explicit PortSelection(CommandCycle& cycle) : cycle_(cycle) {}

  // Opens port iSerialPort (kOpenPort: the driver opens it and answers with
  // Opened or NotOpened): on success shows its number and has PC Connect sent
  // at the next tick; on failure logs the port error and shows "???".
  [[nodiscard]] Effects SetComPort();
  // A command that finds the port closed (a hang-up, an adapter unplugged
  // and plugged back) has port iSerialPort opened again, and goes on once it
  // has. Without this it only logs that the port is not active.
  void ReopenOnCommand() { reopenOnCommand_ = true; }
  // The driver's answers to kOpenPort: the port is open, or is not, and why.
  [[nodiscard]] Effects Opened();
  [[nodiscard]] Effects NotOpened(const std::optional<PortOpenFailure>& failure);
  // The open port failed (device unplugged, peer gone): the driver has closed
  // it. Logged once; a running command then ends by time-out.
  [[nodiscard]] Effects PortLost(const std::optional<PortOpenFailure>& failure);

  int iSerialPort = 1;

 private:
  // "port not active", then why and what to do; the device and the
  // system's reason only for a port that would not open.
  void ReportPortNotActive(Effects& log, bool openFailed, const std::optional<PortOpenFailure>& failure);

  CommandCycle& cycle_;
  bool failureShown_ = false;     // "port not active" logged since the port last opened
  bool reopenOnCommand_ = false;
  bool armAfterOpen_ = false;     // the open was SetComPort's: PC Connect follows
};

// The line after kPortNotActive when port `number` did not open, such as
// "COM3 is /dev/ttyUSB0: Permission denied"; PortTroubleHints follow it.
std::string OpenFailureLine(int number, const PortOpenFailure& failure);

// The port dialog's number: GetPort gives 1 for text that is not a number;
// IsValidComPort is okButtClick's test (1..255; text that is not a number is 0).
int GetPortFromText(std::string_view text);
bool IsValidComPort(std::string_view text);

}  // namespace vantrel
