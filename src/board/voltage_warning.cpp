#include "board/voltage_warning.h"

#include "catalogue/definition_record.h"
#include "platform/text.h"

namespace vantrel {

bool NeedsMinus12V(std::string_view record) { return TryStrToBool(GTW(record, rdVolts)).value_or(false); }

bool VoltWarning(bool& bIgnrMsgs, bool bMinus12V, ConfirmationDialog& dialog) {
  if (bIgnrMsgs) return true;
  const std::optional<bool> ignore = dialog.Confirm(bMinus12V ? kMinus12VoltQuestion : kGroundVoltQuestion);
  if (!ignore) return false;
  bIgnrMsgs = *ignore;
  return true;
}

}  // namespace vantrel
