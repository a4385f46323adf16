#include "board/voltage_warning.h"

namespace vantrel {

bool NeedsMinus12V(const DefinitionRecord& record) { return record.volts.Value(); }

bool VoltWarning(bool& bIgnrMsgs, bool bMinus12V, ConfirmationDialog& dialog) {
  if (bIgnrMsgs) return true;
  const std::optional<bool> ignore = dialog.Confirm(bMinus12V ? kMinus12VoltQuestion : kGroundVoltQuestion);
  if (!ignore) return false;
  bIgnrMsgs = *ignore;
  return true;
}

}  // namespace vantrel
