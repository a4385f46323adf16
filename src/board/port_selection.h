#pragma once
// Choosing and opening the COM port of the board.

#include <string>
#include <string_view>

#include "board/command_cycle.h"

namespace vantrel {

inline constexpr const char* kInvalidComPort = "ERROR: Invalid COM Port";

class PortSelection {
 public:
  explicit PortSelection(CommandCycle& cycle) : cycle_(cycle) {}

  // Opens port iSerialPort: on success shows its number and has PC Connect sent
  // at the next tick; on failure logs the port error and shows "???".
  void SetComPort();
  // Opens port iSerialPort and shows its number, or reports why not, as
  // SetComPort does, without arming PC Connect: a command that found the
  // port closed (a hang-up, an adapter unplugged and plugged back) goes on
  // when this is true.
  bool ReopenComPort();
  // The open port failed (device unplugged, peer gone): the owner has closed
  // it. Logged once; a running command then ends by time-out.
  void OnPortFailed();

  int iSerialPort = 1;

 private:
  // "port not active", then why and what to do; the device and the
  // system's reason only for a port that would not open.
  void ReportPortNotActive(bool openFailed);

  CommandCycle& cycle_;
  bool failureShown_ = false;  // "port not active" logged since the port last opened
};

// The line after kPortNotActive when port `number` did not open, such as
// "COM3 is /dev/ttyUSB0: Permission denied"; PortTroubleHints follow it.
std::string OpenFailureLine(int number, const PortOpenFailure& failure);

// The port dialog's number: GetPort gives 1 for text that is not a number;
// IsValidComPort is okButtClick's test (1..255; text that is not a number is 0).
int GetPortFromText(std::string_view text);
bool IsValidComPort(std::string_view text);

}  // namespace vantrel
