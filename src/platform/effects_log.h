#pragma once
// A log pane that writes into effects: for code that appends lines to a log
// pane (the listing) and is run as one step of a core object.

#include "platform/effects.h"
#include "platform/log_pane.h"

namespace vantrel {

class EffectsLog final : public LogPane {
 public:
  explicit EffectsLog(Effects& out) : out_(out) {}

  void AppendLine(std::string_view line) override { out_.Line(line); }
  void BeginUpdate() override { out_.BeginLogUpdate(); }
  void EndUpdate() override { out_.EndLogUpdate(); }
  // The lines are not here to be read or amended.
  int LineCount() const override { return 0; }
  std::string LastLine() const override { return {}; }
  void ReplaceLastLine(std::string_view) override {}
  void Clear() override {}

 private:
  Effects& out_;
};

}  // namespace vantrel
