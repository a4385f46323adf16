#pragma once
// The log pane on a terminal: every line goes to a stream (standard output),
// as UTF-8. A line may still be amended (" >OK" after "Cmd: Read ROM..."), so
// the newest line is written only when the next one comes or at Flush.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cli/tool_wording.h"
#include "platform/log_pane.h"

namespace vantrel {

class TerminalLog final : public LogPane {
 public:
  // `out` null: the lines are kept from the screen (--quiet, --json), but
  // for the trouble: a line that starts with "ERROR" and those after it up
  // to the next empty line (the device, the hints) go to `errors`.
  // Every line is written in the tool's `wording`.
  TerminalLog(std::FILE* out, std::FILE* errors, const ToolWording& wording)
      : out_(out), errors_(errors), wording_(wording) {}

  void AppendLine(std::string_view line) override;
  int LineCount() const override { return count_; }
  std::string LastLine() const override { return pending_; }
  void ReplaceLastLine(std::string_view line) override;
  void Clear() override;

  // Writes the newest line; later amendments to it are not shown.
  void Flush();
  // The newest "ERROR" line and those after it up to the next empty line,
  // each written at least to the trouble stream; forgotten once taken.
  std::vector<std::string> TakeTrouble();
  // Called before a line is written (the progress bar clears its line).
  void BeforeWriting(std::function<void()> before) { before_ = std::move(before); }

 private:
  std::FILE* out_;
  std::FILE* errors_;
  const ToolWording& wording_;
  bool inTrouble_ = false;  // an "ERROR" line and its explanation are being written
  std::vector<std::string> trouble_;
  std::string pending_;
  bool hasPending_ = false;
  int count_ = 0;
  std::function<void()> before_;
};

}  // namespace vantrel
