#include "board/port_selection.h"

#include <string>

#include "board/port_hints.h"
#include "platform/conversions.h"

namespace vantrel {

void PortSelection::SetComPort() {
  SerialPort& port = cycle_.Port();
  bool opened = port.SetComNumber(iSerialPort);
  if (opened && !port.IsOpen()) opened = port.Open();

  if (opened) {
    failureShown_ = false;
    cycle_.Window().SetPortLabel(std::to_string(iSerialPort));
    // PC Connect goes out at the next tick, when the board has had 200 ms.
    cycle_.ArmInitTest();
    return;
  }
  ReportPortNotActive();
}

void PortSelection::OnPortFailed() {
  // A failing device may be reported more than once; the user needs one report.
  if (failureShown_) return;
  ReportPortNotActive();
}

void PortSelection::ReportPortNotActive() {
  failureShown_ = true;
  cycle_.Log().AppendLine(kPortNotActive);
  for (const std::string& hint : PortTroubleHints(cycle_.Port().Trouble())) cycle_.Log().AppendLine(hint);
  cycle_.Window().SetPortLabel("???");
}

int GetPortFromText(std::string_view text) { return StrToIntDef(text, 1); }

bool IsValidComPort(std::string_view text) {
  const int number = StrToIntDef(text, 0);
  return number >= kMinComPort && number <= kMaxComPort;
}

}  // namespace vantrel
