/*
 * Keeps the log in a QPlainTextEdit document, one block per line, always working at the end. Once
 * the limit is passed it drops the oldest lines in batches, and it scrolls to the end once per
 * event-loop turn through a zero-interval single-shot timer. LineCount, LastLine, ReplaceLastLine
 * and Lines all treat an empty last block as the caret line, not as a line. A colour format is
 * applied only when the fail mark differs from the previous line's.
 */
#include "platform/qt/qt_log_pane.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "platform/fail_mark.h"
#include "platform/qt/fonts.h"
#include "platform/qt/latin1.h"

namespace vantrel {

void SetUpLogWidget(QPlainTextEdit& widget) {
  widget.setFont(DesignFont(QStringLiteral("Courier New"), 10, QFont::TypeWriter));
  widget.setLineWrapMode(QPlainTextEdit::NoWrap);
  widget.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  widget.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  widget.setFocusPolicy(Qt::ClickFocus);  // not reached with Tab
  widget.setReadOnly(false);
  // An undo history of every logged line would only grow.
  widget.setUndoRedoEnabled(false);
}

QtLogPane::QtLogPane(QPlainTextEdit& widget) : widget_(widget) {
  failLine_.setForeground(QColor(0xC0, 0x00, 0x00));
  scrollToEnd_.setSingleShot(true);
  scrollToEnd_.setInterval(0);
  QObject::connect(&scrollToEnd_, &QTimer::timeout, &widget_, [this] { widget_.moveCursor(QTextCursor::End); });
}

QTextBlock QtLogPane::LastLineBlock() const {
  const QTextBlock last = widget_.document()->lastBlock();
  if (last.length() > 1) return last;  // typed text after the last line break
  return last.previous();              // invalid when the pane is empty
}

void QtLogPane::AppendLine(std::string_view line) {
  QTextCursor cursor(widget_.document());
  cursor.movePosition(QTextCursor::End);
  // Typed text left on the caret line is closed with a new block first, so the logged line starts
  // a line of its own.
  if (widget_.document()->lastBlock().length() > 1) cursor.insertBlock();
  // Text at the end takes the colour of the line before: only a change of
  // colour costs a format.
  const bool failed = MarkedFail(line);
  if (failed == lastLineFailed_) {
    cursor.insertText(FromLatin1(line) + QLatin1Char('\n'));
  } else {
    cursor.insertText(FromLatin1(line) + QLatin1Char('\n'), failed ? failLine_ : plainLine_);
    lastLineFailed_ = failed;
  }
  DropOldestLines();
  // The timer is started only if it is not already pending, so many appends within one turn cause
  // a single scroll.
  if (!scrollToEnd_.isActive()) scrollToEnd_.start();
}

void QtLogPane::DropOldestLines() {
  const int count = LineCount();
  if (count <= kLogPaneLineLimit) return;
  QTextDocument& document = *widget_.document();
  // For example, 130,001 lines give dropped = 1,001, leaving 129,000, so the next 1,000 appends
  // drop nothing.
  const int dropped = count - kLogPaneLineLimit + kLogPaneDropBatch;
  QTextCursor cursor(&document);
  cursor.setPosition(document.findBlockByNumber(dropped).position(), QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

int QtLogPane::LineCount() const {
  const QTextDocument& document = *widget_.document();
  // An empty caret block is not counted, but a typed, unterminated last block is.
  return document.blockCount() - (document.lastBlock().length() > 1 ? 0 : 1);
}

std::string QtLogPane::LastLine() const {
  const QTextBlock block = LastLineBlock();
  return block.isValid() ? ToLatin1(block.text()) : std::string();
}

void QtLogPane::ReplaceLastLine(std::string_view line) {
  const QTextBlock block = LastLineBlock();
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(FromLatin1(line));
}

void QtLogPane::Clear() {
  widget_.clear();
  // The next line is compared against the plain colour again.
  lastLineFailed_ = false;
}

void QtLogPane::BeginUpdate() {
  // Nested calls are counted, and only the outermost pair turns painting off and back on.
  if (updateDepth_++ == 0) widget_.setUpdatesEnabled(false);
}

void QtLogPane::EndUpdate() {
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0) widget_.setUpdatesEnabled(true);  // schedules one repaint
}

std::vector<std::string> QtLogPane::Lines() const {
  std::vector<std::string> lines;
  QTextBlock block = widget_.document()->firstBlock();
  // Walks LineCount blocks from the first, so the empty caret block is left out.
  for (int count = LineCount(); count > 0; --count, block = block.next()) lines.push_back(ToLatin1(block.text()));
  return lines;
}

}  // namespace vantrel
