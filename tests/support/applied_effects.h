#pragma once
// The effects a core object gives, applied to a log pane and message boxes
// the way the window applies them after each command.

#include "platform/effects.h"
#include "platform/log_pane.h"
#include "platform/message_boxes.h"

namespace vantrel::fakes {

class AppliedEffects {
 public:
  AppliedEffects(LogPane& log, MessageBoxes& messages) : log_(log), messages_(messages) {}

  // Where a core call appends its effects.
  Effects out;

  // Applies what was given so far, in order, and forgets it.
  void Apply() {
    for (const Effect& effect : out) ApplyLogEffect(effect, log_, messages_);
    out = Effects{};
  }
  // The same, passing a command's result on: Applied(core.Command(args, effects.out)).
  template <typename Result>
  Result Applied(Result result) {
    Apply();
    return result;
  }

 private:
  LogPane& log_;
  MessageBoxes& messages_;
};

}  // namespace vantrel::fakes
