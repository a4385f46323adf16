#pragma once
// The question before a ROM read or a RAM test: is the board's Phi voltage
// link set for this chip? Asked until the user ticks "Ignore these messages",
// and again for a chip that needs the link in the other position.

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/definition_record.h"
#include "platform/effects.h"

namespace vantrel {

// The dialog that asks it: a message, OK and Cancel, and the box "Ignore
// these messages". The shell shows TcnfrmFM; tests answer in advance.
class ConfirmationDialog {
 public:
  virtual ~ConfirmationDialog() = default;

  // Shows `text` (CR line breaks) modally. Nothing on Cancel; on OK, whether
  // "Ignore these messages" was ticked.
  virtual std::optional<bool> Confirm(std::string_view text) = 0;
};

inline constexpr const char* kMinus12VoltQuestion =
    "The Phi voltage link should be in the -12V position\r\rContinue?";
inline constexpr const char* kGroundVoltQuestion =
    "The Phi voltage link should be in the -GND position\r\rContinue?";

// The voltage question of one command, asked as kVoltage and answered later.
// The flags are the front end's setting ("Ignore these messages" and the link
// position it holds for), which the answer updates; without them the command
// asks nothing (the reads of a series after its one question).
struct VoltageCheck {
  bool* bIgnrMsgs = nullptr;
  std::optional<bool>* ignoredMinus12V = nullptr;
  bool bMinus12V = false;  // the chip's voltage option

  // The question to ask; nothing when the command may go on at once.
  std::optional<std::string> Question() const;
  // The user's answer: true when the command goes on. OK sets the flags.
  bool Answered(const Response& response) const;
};

// True when the command may go on. `bMinus12V` is the chip's voltage option.
// `bIgnrMsgs` skips the question while the chip needs the link where it was
// when the box was ticked, `ignoredMinus12V`; a chip that needs the other
// position is asked about whatever the tick. OK sets both from the dialog.
// A tick from the settings holds for the position of the first chip asked
// about: where the link was then is not stored.
bool VoltWarning(bool& bIgnrMsgs, std::optional<bool>& ignoredMinus12V, bool bMinus12V, ConfirmationDialog& dialog);

// The position a read was started with, logged just before its command line.
std::string VoltageLinkLine(bool bMinus12V);

}  // namespace vantrel
