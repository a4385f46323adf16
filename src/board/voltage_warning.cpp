#include "board/voltage_warning.h"

namespace vantrel {

bool NeedsMinus12V(const DefinitionRecord& record) { return record.volts.Value(); }

bool VoltWarning(bool& bIgnrMsgs, std::optional<bool>& ignoredMinus12V, bool bMinus12V, ConfirmationDialog& dialog) {
  if (bIgnrMsgs) {
    if (!ignoredMinus12V) ignoredMinus12V = bMinus12V;
    if (*ignoredMinus12V == bMinus12V) return true;
  }
  const std::optional<bool> ignore = dialog.Confirm(bMinus12V ? kMinus12VoltQuestion : kGroundVoltQuestion);
  if (!ignore) return false;
  bIgnrMsgs = *ignore;
  ignoredMinus12V = bMinus12V;
  return true;
}

std::string VoltageLinkLine(bool bMinus12V) {
  return std::string("Phi voltage link in the ") + (bMinus12V ? "-12V" : "GND") + " position";
}

}  // namespace vantrel
