#pragma once
// The voltage question on the confirmation dialog TcnfrmFM, created for each
// question with the main window as owner and freed after it.

#include <QPointer>
#include <QWidget>

#include "platform/confirmation_dialog.h"

namespace vantrel {

class VoltageDialog final : public ConfirmationDialog {
 public:
  explicit VoltageDialog(QWidget* owner) : owner_(owner) {}

  std::optional<bool> Confirm(std::string_view text) override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace vantrel
