#pragma once
// The log pane on a QPlainTextEdit. Like a memo, the text ends with a line
// break after every line, so the document's last block is the empty line the
// caret rests on; the user may type into it, and what is typed counts as lines.
// Every operation works at the end of the document, so it costs the same
// however long the log has grown. Like the memo's caret, the view follows the
// newest line.

#include <QPlainTextEdit>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/log_pane.h"

namespace vantrel {

// Sets up a plain text edit as a log pane: fixed-pitch font, both scroll
// bars, no word wrap, not a tab stop, editable.
void SetUpLogWidget(QPlainTextEdit& widget);

class QtLogPane final : public LogPane {
 public:
  explicit QtLogPane(QPlainTextEdit& widget);

  void AppendLine(std::string_view line) override;
  int LineCount() const override;
  std::string LastLine() const override;
  void ReplaceLastLine(std::string_view line) override;
  void Clear() override;
  void BeginUpdate() override;
  void EndUpdate() override;

  // Every line, oldest first (for tests; it walks the whole log).
  std::vector<std::string> Lines() const;

 private:
  QTextBlock LastLineBlock() const;

  QPlainTextEdit& widget_;
  // Brings the newest line into view once per turn of the event loop, not
  // once per line: each scroll moves the whole picture.
  QTimer scrollToEnd_;
  int updateDepth_ = 0;
};

}  // namespace vantrel
