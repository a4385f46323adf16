/*
 * Asks the voltage question through a TcnfrmFM that lives only for the call.
 */
#include "app/voltage_dialog.h"

#include "app/confirm_dialog.h"

namespace vantrel {

std::optional<bool> VoltageDialog::Confirm(std::string_view text) {
  TcnfrmFM cnfrmFM(owner_);
  cnfrmFM.setText(text);
  // Any close other than acceptance gives no answer.
  if (cnfrmFM.exec() != QDialog::Accepted) return std::nullopt;
  return cnfrmFM.getChecked();
}

}  // namespace vantrel
