#pragma once
// The log pane: a list of text lines the program appends to. Lines are 8-bit
// text; the shell converts them for display.

#include <string>
#include <string_view>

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
};

}  // namespace vantrel
