/*
 * Decides whether the Phi voltage link question is asked and applies its answer, and VoltWarning
 * does both at once through a modal dialog.
 */
#include "board/voltage_warning.h"

namespace vantrel {

std::optional<std::string> VoltageCheck::Question() const {
  if (bIgnrMsgs == nullptr || ignoredMinus12V == nullptr) return std::nullopt;
  if (*bIgnrMsgs) {
    // The first question after the box was ticked fixes the remembered position to this chip's.
    if (!*ignoredMinus12V) *ignoredMinus12V = bMinus12V;
    // Suppose the box is ticked with no position stored and the chip is a -12V one: true is stored
    // and nothing is asked. A later GND chip finds true against false, and the question is asked.
    if (**ignoredMinus12V == bMinus12V) return std::nullopt;
  }
  return bMinus12V ? kMinus12VoltQuestion : kGroundVoltQuestion;
}

bool VoltageCheck::Answered(const Response& response) const {
  if (!response.yes) return false;
  if (bIgnrMsgs != nullptr && ignoredMinus12V != nullptr) {
    *bIgnrMsgs = response.ignore;
    *ignoredMinus12V = bMinus12V;
  }
  return true;
}

bool VoltWarning(bool& bIgnrMsgs, std::optional<bool>& ignoredMinus12V, bool bMinus12V, ConfirmationDialog& dialog) {
  const VoltageCheck check{&bIgnrMsgs, &ignoredMinus12V, bMinus12V};
  const std::optional<std::string> question = check.Question();
  if (!question) return true;
  const std::optional<bool> ignore = dialog.Confirm(*question);
  // Cancel gives no value, so yes is false and the command stops.
  return check.Answered({ignore.has_value(), ignore.value_or(false), {}});
}

std::string VoltageLinkLine(bool bMinus12V) {
  return std::string("Phi voltage link in the ") + (bMinus12V ? "-12V" : "GND") + " position";
}

}  // namespace vantrel
