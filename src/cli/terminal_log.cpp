/*
 * Holds back the newest log line so that ReplaceLastLine can still amend it. The line is written
 * when the next line comes, at Clear or at TakeTrouble. Each Flush also gathers the trouble block,
 * from an "ERROR" line up to the next empty line.
 */
#include "cli/terminal_log.h"

#include <utility>

#include "cli/terminal_text.h"

namespace vantrel {

void TerminalLog::AppendLine(std::string_view line) {
  Flush();
  pending_.assign(line);
  hasPending_ = true;
  ++count_;
}

void TerminalLog::ReplaceLastLine(std::string_view line) {
  if (hasPending_) pending_.assign(line);
}

void TerminalLog::Clear() {
  Flush();
  pending_.clear();
  count_ = 0;
}

void TerminalLog::Flush() {
  if (!hasPending_) return;
  hasPending_ = false;
  const std::string line = wording_.Word(pending_);
  if (line.starts_with("ERROR")) {
    inTrouble_ = true;
    trouble_.clear();
  }
  if (line.empty()) inTrouble_ = false;
  if (inTrouble_) trouble_.push_back(line);
  // With no output stream, only lines inside the trouble block are written, and they go to the
  // error stream.
  std::FILE* to = out_ != nullptr ? out_ : inTrouble_ ? errors_ : nullptr;
  if (to == nullptr) return;
  if (before_) before_();
  const std::string text = ValidUtf8(line);
  std::fwrite(text.data(), 1, text.size(), to);
  std::fputc('\n', to);
  std::fflush(to);
}

std::vector<std::string> TerminalLog::TakeTrouble() {
  Flush();
  return std::exchange(trouble_, {});
}

}  // namespace vantrel
