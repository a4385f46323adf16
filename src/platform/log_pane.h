#pragma once
// The log pane: a list of text lines the program appends to. Lines are 8-bit
// text; the shell converts them for display.

#include <string>
#include <string_view>

#include "platform/effects.h"

namespace vantrel {

class LogPane {
 public:
  virtual ~LogPane() = default;

  virtual void AppendLine(std::string_view line) = 0;
  virtual int LineCount() const = 0;
  // The last line; empty when the pane holds no lines.
  virtual std::string LastLine() const = 0;
  // Replaces the last line; does nothing when the pane is empty.
  virtual void ReplaceLastLine(std::string_view line) = 0;
  virtual void Clear() = 0;

  // Between BeginUpdate and EndUpdate the pane is not redrawn; it is redrawn
  // once at the last EndUpdate. Calls nest.
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
};

// Suspends the pane's repainting for the life of the object.
class LogUpdateSuspension {
 public:
  explicit LogUpdateSuspension(LogPane& log) : log_(log) { log_.BeginUpdate(); }
  ~LogUpdateSuspension() { log_.EndUpdate(); }
  LogUpdateSuspension(const LogUpdateSuspension&) = delete;
  LogUpdateSuspension& operator=(const LogUpdateSuspension&) = delete;

 private:
  LogPane& log_;
};


// Appends the result word for `iType` to the last line when that line holds
// "...", then appends an empty line.
void AddResultText(LogPane& log, int iType);

}  // namespace vantrel
