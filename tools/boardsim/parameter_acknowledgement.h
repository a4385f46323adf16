#pragma once
// The board acknowledges each parameter of a ROM read or a RAM test with the
// command's own code; the wrong-ack fault answers one of them with
// kWrongAcknowledgement instead, after which the board says nothing more.

#include <cstdint>

#include "boardsim/command_handler.h"
#include "boardsim/faults.h"

namespace vantrel::boardsim {

// The acknowledgement of parameter step `step` (counted from 0, then moved on).
inline Step AcknowledgeParameter(std::uint8_t acknowledgement, const FaultSettings& faults, int& step) {
  if (faults.wrongAckAtStep == step++) return {{kWrongAcknowledgement}, Step::Outcome::Finished};
  return {{acknowledgement}, Step::Outcome::Running};
}

}  // namespace vantrel::boardsim
