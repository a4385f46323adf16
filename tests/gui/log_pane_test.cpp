// The log pane on the real text widget: lines as the program appends and
// amends them, and text the user typed at the end counting as lines.

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "gui_support.h"
#include "platform/qt/latin1.h"
#include "platform/qt/qt_log_pane.h"

using namespace vantrel;

using Lines = std::vector<std::string>;

// Each test builds its own QPlainTextEdit and QtLogPane, so no lines carry over from one test to
// the next.
class LogPaneTest : public QObject {
  Q_OBJECT

 private slots:
  void linesAsAppendedAndAmended_data();
  void linesAsAppendedAndAmended();
  void emptyPaneHasNoLastLine();
  void typedTextCountsAsALine();
  void newestLineStaysInView();
  void charactersBeyondEightBitsBecomeQuestionMarks();
  void aFullPaneDropsItsOldestLines();
  void failLinesStandOutAndTheNextLineDoesNot();
};

namespace {

// One step: "+text" appends a line, "=text" replaces the last line, "clear".
void Apply(QtLogPane& pane, const QString& step) {
  // For "clear", the text after the first character is unused; a step matching none of the three
  // forms changes nothing.
  const std::string text = step.mid(1).toStdString();
  if (step.startsWith('+')) pane.AppendLine(text);
  if (step.startsWith('=')) pane.ReplaceLastLine(text);
  if (step == QStringLiteral("clear")) pane.Clear();
}

}  // namespace

// Each row's steps run in order on an empty pane, and the row lists the lines expected afterwards.
void LogPaneTest::linesAsAppendedAndAmended_data() {
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<Lines>("lines");

  QTest::newRow("one line") << QStringList{"+Query: PC Connect..."} << Lines{"Query: PC Connect..."};
  // "=" rewrites the last line in place, and the trailing "+" with no text appends an empty line
  // after it.
  QTest::newRow("result added to the last line")
      << QStringList{"+Query: PC Connect...", "=Query: PC Connect... >OK", "+"}
      << Lines{"Query: PC Connect... >OK", ""};
  QTest::newRow("empty lines count") << QStringList{"+", "+", "+x"} << Lines{"", "", "x"};
  QTest::newRow("replace amends only the last") << QStringList{"+a", "+b", "=c"} << Lines{"a", "c"};
  // Replacing when there is no line adds nothing, rather than creating a first line.
  QTest::newRow("replace on an empty pane does nothing") << QStringList{"=a"} << Lines{};
  QTest::newRow("clear empties") << QStringList{"+a", "+b", "clear"} << Lines{};
  QTest::newRow("append after clear") << QStringList{"+a", "clear", "+b"} << Lines{"b"};
}

void LogPaneTest::linesAsAppendedAndAmended() {
  QFETCH(QStringList, steps);
  QFETCH(Lines, lines);
  QPlainTextEdit widget;
  QtLogPane pane(widget);
  for (const QString& step : steps) Apply(pane, step);

  // Lines, LineCount and LastLine must agree with one another for every row.
  QCOMPARE(pane.Lines(), lines);
  QCOMPARE(pane.LineCount(), static_cast<int>(lines.size()));
  QCOMPARE(pane.LastLine(), lines.empty() ? std::string() : lines.back());
}

void LogPaneTest::emptyPaneHasNoLastLine() {
  QPlainTextEdit widget;
  QtLogPane pane(widget);
  QCOMPARE(pane.LineCount(), 0);
  QCOMPARE(pane.LastLine(), std::string());
}

void LogPaneTest::typedTextCountsAsALine() {
  QPlainTextEdit widget;
  QtLogPane pane(widget);
  pane.AppendLine("65 41 01000001");
  pane.AppendLine("\xb5s \xe9t\xe9");  // 8-bit text comes back byte for byte
  // Text typed at the end of the document becomes a line of its own, and the next AppendLine goes
  // after it instead of joining it.
  QTextCursor cursor(widget.document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QStringLiteral("note"));

  QCOMPARE(pane.LineCount(), 3);
  QCOMPARE(pane.LastLine(), std::string("note"));
  pane.AppendLine("Cmd: Stop all...");
  QCOMPARE(pane.Lines(), (Lines{"65 41 01000001", "\xb5s \xe9t\xe9", "note", "Cmd: Stop all..."}));
}

void LogPaneTest::newestLineStaysInView() {
  QPlainTextEdit widget;
  widget.resize(300, 120);
  widget.show();
  QtLogPane pane(widget);
  // Two hundred lines are far more than a 120-pixel-high view shows; processEvents lets the widget
  // lay out and scroll before it is measured.
  for (int i = 0; i < 200; ++i) pane.AppendLine("line " + std::to_string(i));
  QCoreApplication::processEvents();
  const QTextBlock newest = widget.document()->findBlockByNumber(pane.LineCount() - 1);
  QCOMPARE(newest.text(), QStringLiteral("line 199"));
  // cursorRect is in viewport coordinates, so lying inside the viewport's rectangle means the
  // newest line can be seen.
  QVERIFY(widget.viewport()->rect().contains(widget.cursorRect(QTextCursor(newest))));
}

// Taking the low byte would turn U+0100 into a NUL and U+20AC into a
// control character; a question mark keeps the text readable.
void LogPaneTest::charactersBeyondEightBitsBecomeQuestionMarks() {
  QPlainTextEdit widget;
  QtLogPane pane(widget);
  QTextCursor cursor(widget.document());
  // The text is inserted through a cursor, bypassing the pane; U+00E9 fits into 8 bits and keeps
  // its byte 0xE9, while U+0100 and U+20AC do not fit.
  cursor.insertText(QString::fromUtf8("A\u0100\u20ac\u00e9"));

  QCOMPARE(pane.LastLine(), std::string("A??\xe9"));
}

// Once full, the pane drops a batch of its oldest lines and keeps the newest.
void LogPaneTest::aFullPaneDropsItsOldestLines() {
  QPlainTextEdit widget;
  QtLogPane pane(widget);
  int appended = 0;
  const auto append = [&](int count) {
    for (int i = 0; i < count; ++i, ++appended) pane.AppendLine("line " + std::to_string(appended));
  };
  // Exactly kLogPaneLineLimit lines drop nothing, and the first line appended is still the first
  // block.
  append(kLogPaneLineLimit);
  QCOMPARE(pane.LineCount(), kLogPaneLineLimit);
  QCOMPARE(widget.document()->firstBlock().text(), QStringLiteral("line 0"));

  // One line over the limit is expected to leave kLogPaneLineLimit − kLogPaneDropBatch lines, the
  // last of them the line just appended.
  append(1);
  QCOMPARE(pane.LineCount(), kLogPaneLineLimit - kLogPaneDropBatch);
  const auto oldestKept = [&] { return "line " + std::to_string(appended - pane.LineCount()); };
  QCOMPARE(ToLatin1(widget.document()->firstBlock().text()), oldestKept());
  QCOMPARE(pane.LastLine(), "line " + std::to_string(appended - 1));

  // Appending several batches more forces repeated drops; the count is expected to stay above
  // limit − batch and never exceed the limit.
  append(3 * kLogPaneDropBatch + 7);
  QVERIFY(pane.LineCount() <= kLogPaneLineLimit);
  QVERIFY(pane.LineCount() > kLogPaneLineLimit - kLogPaneDropBatch);
  QCOMPARE(ToLatin1(widget.document()->firstBlock().text()), oldestKept());

  // The result suffix still goes to the newest line.
  pane.ReplaceLastLine("Cmd: Stop all... >OK");
  QCOMPARE(pane.Lines().back(), std::string("Cmd: Stop all... >OK"));
}

// A Fail line is red; the line after it is not.
void LogPaneTest::failLinesStandOutAndTheNextLineDoesNot() {
  QPlainTextEdit widget;
  QtLogPane pane(widget);
  // The expected colour follows the line's ending: a line ending in "Fail" or ">" is red, the
  // others are plain.
  const Lines lines = {"0400  232 op OK", "0401  3FF No code found       Fail", "0402  000 op  Fail  < 001 >",
                       "0403  155 op OK", "ERROR: Failed to load codes file", "Reading: 5   Fail"};
  for (const std::string& line : lines) pane.AppendLine(line);
  const QColor plain = widget.palette().color(QPalette::Text);
  QTextBlock block = widget.document()->firstBlock();
  for (const std::string& line : lines) {
    const bool fail = line.ends_with("Fail") || line.ends_with(">");
    const QTextCharFormat format = block.begin().fragment().charFormat();
    // A plain line carries no foreground property at all, not merely the default colour, so the
    // red of a Fail line does not spill into the next.
    QCOMPARE(format.hasProperty(QTextFormat::ForegroundBrush), fail);
    if (fail) QVERIFY2(format.foreground().color() != plain, line.c_str());
    block = block.next();
  }
}

VANTREL_GUI_TEST_MAIN(LogPaneTest)
#include "log_pane_test.moc"
