#pragma once
// The log pane on a QPlainTextEdit. Like a memo, the text ends with a line
// break after every line, so the document's last block is the empty line the
// caret rests on; the user may type into it, and what is typed counts as lines.
// Every operation works at the end of the document, so it costs the same
// however long the log has grown. Like the memo's caret, the view follows the
// newest line. Lines marked Fail are shown in red.
//
// The pane keeps at most the newest kLogPaneLineLimit lines and drops the
// oldest, kLogPaneDropBatch at a time (one edit at the top of the document
// per batch, not per line): the byte monitor adds a line per received byte,
// and a board streaming at 19200 baud would otherwise grow the program by
// about a megabyte a second.

#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/log_pane.h"

namespace vantrel {

// Sets up a plain text edit as a log pane: fixed-pitch font, both scroll
// bars, no word wrap, not a tab stop, editable.
void SetUpLogWidget(QPlainTextEdit& widget);

// About 125 ROM reads of 1,030 lines; a full pane takes about 100 MB.
inline constexpr int kLogPaneLineLimit = 130'000;
inline constexpr int kLogPaneDropBatch = 1'000;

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
  void DropOldestLines();

  QPlainTextEdit& widget_;
  // Brings the newest line into view once per turn of the event loop, not
  // once per line: each scroll moves the whole picture.
  QTimer scrollToEnd_;
  int updateDepth_ = 0;
  // The colours of the lines, and which the newest line has.
  QTextCharFormat plainLine_;
  QTextCharFormat failLine_;
  bool lastLineFailed_ = false;
};

}  // namespace vantrel
