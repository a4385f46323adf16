#include "board/port_selection.h"

#include <string>

#include "platform/port_trouble.h"
#include "platform/text.h"

namespace vantrel {

void PortSelection::SetComPort() {
  // PC Connect goes out at the next tick, when the board has had 200 ms.
  if (ReopenComPort()) cycle_.ArmInitTest();
}

bool PortSelection::ReopenComPort() {
  SerialPort& port = cycle_.Port();
  bool opened = port.SetComNumber(iSerialPort);
  if (opened && !port.IsOpen()) opened = port.Open();
  if (!opened) {
    ReportPortNotActive(true);
    return false;
  }
  failureShown_ = false;
  cycle_.Window().SetPortLabel(std::to_string(iSerialPort));
  return true;
}

std::string OpenFailureLine(int number, const PortOpenFailure& failure) {
  // How to get access follows on the hint lines.
  return "COM" + std::to_string(number) + " is " + failure.device + ": " + failure.reason;
}

void PortSelection::OnPortFailed() {
  // A failing device may be reported more than once; the user needs one report.
  if (failureShown_) return;
  ReportPortNotActive(false);
}

void PortSelection::ReportPortNotActive(bool openFailed) {
  failureShown_ = true;
  cycle_.Log().AppendLine(kPortNotActive);
  if (const auto failure = cycle_.Port().LastOpenFailure()) {
    // The device and the system's reason once per failed open; what to do
    // about it whenever the port is lost.
    if (openFailed) cycle_.Log().AppendLine(OpenFailureLine(iSerialPort, *failure));
    for (const std::string& hint : PortTroubleHints(*failure)) cycle_.Log().AppendLine(hint);
  }
  cycle_.Window().SetPortLabel("???");
}

int GetPortFromText(std::string_view text) { return StrToIntDef(text, 1); }

bool IsValidComPort(std::string_view text) {
  const int number = StrToIntDef(text, 0);
  return number >= kMinComPort && number <= kMaxComPort;
}

}  // namespace vantrel
