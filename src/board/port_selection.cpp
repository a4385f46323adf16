#include "board/port_selection.h"

#include <string>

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
  failureShown_ = true;
  cycle_.Log().AppendLine(kPortNotActive);
  if (const auto failure = port.LastOpenFailure()) cycle_.Log().AppendLine(OpenFailureLine(iSerialPort, *failure));
  cycle_.Window().SetPortLabel("???");
}

std::string OpenFailureLine(int number, const PortOpenFailure& failure) {
  std::string line = "COM" + std::to_string(number) + " is " + failure.device + ": " + failure.reason;
  if (!failure.accessGroup.empty()) {
    line += " (for access, add your user to the group " + failure.accessGroup + ": sudo usermod -aG " +
            failure.accessGroup + " $USER, then log in again)";
  }
  return line;
}

void PortSelection::OnPortFailed() {
  // A failing device may be reported more than once; the user needs one line.
  if (failureShown_) return;
  failureShown_ = true;
  cycle_.Log().AppendLine(kPortNotActive);
  cycle_.Window().SetPortLabel("???");
}

int GetPortFromText(std::string_view text) { return StrToIntDef(text, 1); }

bool IsValidComPort(std::string_view text) {
  const int number = StrToIntDef(text, 0);
  return number >= kMinComPort && number <= kMaxComPort;
}

}  // namespace vantrel
