#pragma once
// The log pane in memory, for every test and benchmark that reports to the
// user.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log_pane.h"

namespace vantrel::fakes {

class FakeLog : public LogPane {
 public:
  FakeLog() = default;
  // Keeps only the newest `lineLimit` lines, as the real pane drops its
  // oldest: a benchmark of millions of lines measures the core, not a vector.
  explicit FakeLog(std::size_t lineLimit) : lineLimit_(lineLimit) {}

  void AppendLine(std::string_view line) override {
    if (lineLimit_ > 0 && lines.size() >= lineLimit_) lines.erase(lines.begin());
    lines.emplace_back(line);
  }
  int LineCount() const override { return static_cast<int>(lines.size()); }
  std::string LastLine() const override { return lines.empty() ? std::string() : lines.back(); }
  void ReplaceLastLine(std::string_view line) override {
    if (!lines.empty()) lines.back() = line;
  }
  void Clear() override { lines.clear(); }
  void BeginUpdate() override {
    if (updateDepth++ == 0) ++suspensions;
  }
  void EndUpdate() override { --updateDepth; }

  std::vector<std::string> lines;
  int updateDepth = 0;  // open BeginUpdate calls
  int suspensions = 0;  // times repainting was suspended

 private:
  std::size_t lineLimit_ = std::numeric_limits<std::size_t>::max();
};

}  // namespace vantrel::fakes
