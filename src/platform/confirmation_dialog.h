#pragma once
// The confirmation dialog of the voltage warning: a message, OK and Cancel,
// and the box "Ignore these messages". The shell shows TcnfrmFM; tests answer
// in advance.

#include <optional>
#include <string_view>

namespace vantrel {

class ConfirmationDialog {
 public:
  virtual ~ConfirmationDialog() = default;

  // Shows `text` (CR line breaks) modally. Nothing on Cancel; on OK, whether
  // "Ignore these messages" was ticked.
  virtual std::optional<bool> Confirm(std::string_view text) = 0;
};

}  // namespace vantrel
