#pragma once
// The log lines, result words and message boxes of a catalogue or readout
// command, shown in the order the command gave them.

#include "platform/effects.h"
#include "platform/log_pane.h"
#include "platform/message_boxes.h"

namespace vantrel {

inline void ApplyLogEffects(const Effects& effects, LogPane& log, MessageBoxes& messages) {
  for (const Effect& effect : effects) ApplyLogEffect(effect, log, messages);
}

}  // namespace vantrel
