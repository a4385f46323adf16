#include "cli/terminal_log.h"

#include "platform/qt/latin1.h"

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
  if (out_ == nullptr) return;
  if (before_) before_();
  const QByteArray text = FromLatin1(pending_).toUtf8();
  std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

}  // namespace vantrel
