#include "board/port_selection.h"

#include <string>
#include <utility>

#include "platform/com_port_numbers.h"
#include "platform/number_text.h"
#include "platform/port_trouble.h"

namespace vantrel {

Effects PortSelection::SetComPort() {
  if (reopenOnCommand_) cycle_.ReopenPort(iSerialPort);
  armAfterOpen_ = true;
  Effects out;
  out.OpenPort(iSerialPort);
  return out;
}

Effects PortSelection::Opened() {
  failureShown_ = false;
  Effects out;
  out.PortLabel(std::to_string(iSerialPort));
  // PC Connect goes out at the next tick, when the board has had 200 ms.
  if (std::exchange(armAfterOpen_, false)) out.Append(cycle_.ArmInitTest());
  if (cycle_.ReopenPending()) out.Append(cycle_.PortReopened(true));
  return out;
}

Effects PortSelection::NotOpened(const std::optional<PortOpenFailure>& failure) {
  armAfterOpen_ = false;
  Effects out;
  ReportPortNotActive(out, true, failure);
  if (cycle_.ReopenPending()) out.Append(cycle_.PortReopened(false));
  return out;
}

std::string OpenFailureLine(int number, const PortOpenFailure& failure) {
  // How to get access follows on the hint lines.
  return "COM" + std::to_string(number) + " is " + failure.device + ": " + failure.reason;
}

Effects PortSelection::PortLost(const std::optional<PortOpenFailure>& failure) {
  // A failing device may be reported more than once; the user needs one report.
  Effects out;
  if (!failureShown_) ReportPortNotActive(out, false, failure);
  return out;
}

void PortSelection::ReportPortNotActive(Effects& log, bool openFailed,
                                        const std::optional<PortOpenFailure>& failure) {
  failureShown_ = true;
  log.Line(kPortNotActive);
  if (failure) {
    // The device and the system's reason once per failed open; what to do
    // about it whenever the port is lost.
    if (openFailed) log.Line(OpenFailureLine(iSerialPort, *failure));
    for (const std::string& hint : PortTroubleHints(*failure)) log.Line(hint);
  }
  log.PortLabel("???");
}

int GetPortFromText(std::string_view text) { return StrToIntDef(text, 1); }

bool IsValidComPort(std::string_view text) {
  const int number = StrToIntDef(text, 0);
  return number >= kMinComPort && number <= kMaxComPort;
}

}  // namespace vantrel
