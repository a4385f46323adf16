/*
 * Applies effects to the log pane and message boxes, or collects their plain lines, in the order
 * they are given.
 */
#include "platform/effects.h"

#include "platform/log_pane.h"
#include "platform/message_boxes.h"

namespace vantrel {

// True for each kind handled here; any other kind gives false and is left to the caller. A message
// whose box is none of the three listed still counts as handled, though nothing is shown.
bool ApplyLogEffect(const Effect& effect, LogPane& log, MessageBoxes& messages) {
  switch (effect.kind) {
    case Effect::Kind::kLine: log.AppendLine(effect.text); return true;
    case Effect::Kind::kResult: AddResultText(log, effect.number); return true;
    case Effect::Kind::kBeginLogUpdate: log.BeginUpdate(); return true;
    case Effect::Kind::kEndLogUpdate: log.EndUpdate(); return true;
    case Effect::Kind::kMessage:
      switch (effect.box) {
        case Box::kMessage: messages.ShowMessage(effect.text); return true;
        case Box::kInformation: messages.ShowInformation(effect.text); return true;
        case Box::kError: messages.ShowError(effect.text); return true;
      }
      return true;
    default: return false;
  }
}

void ApplyLogEffects(const Effects& effects, LogPane& log, MessageBoxes& messages) {
  // The result of each effect is dropped, so kinds that ApplyLogEffect does not handle are simply
  // skipped.
  for (const Effect& effect : effects) ApplyLogEffect(effect, log, messages);
}

std::vector<std::string> LinesOf(const Effects& effects) {
  std::vector<std::string> lines;
  for (const Effect& effect : effects) {
    if (effect.kind == Effect::Kind::kLine) lines.push_back(effect.text);
  }
  return lines;
}

}  // namespace vantrel
