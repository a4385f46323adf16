// The main window in this process, with the real serial port, against the
// board simulator on a pseudo-terminal.

#include <QFile>
#include <QLabel>
#include <QTest>
#include <chrono>

#include "e2e_support.h"

namespace vantrel {
namespace {

using gui_test::Control;
using gui_test::ProgramFolder;
using gui_test::ScriptedBoxes;
using gui_test::StartForm2;
using namespace e2e_test;

// Drives the main window in this process against a board simulator started on a numbered port,
// then checks what the form logs, its port label, its idle cycle and the bytes the simulator
// recorded. Each slot builds its own ProgramFolder and board, and creates ScriptedBoxes and any
// MessageScript expectation before StartForm2, because the form queries the board as soon as it
// starts. Waits go through qWaitFor, bounded by kTimeOutMs. When a test lets go of its board, the
// simulator's report of any byte it did not expect is checked.
constexpr int kTimeOutMs = 6000;  // ten ticks of 200 ms and some slack

// The log, a line a line, for a failure's report.
std::string LogText(TForm2& form) {
  // Joins every log line with a trailing newline so that a failed QVERIFY2 prints the whole log.
  std::string text;
  for (const std::string& line : form.Log().Lines()) text += line + '\n';
  return text;
}

}  // namespace

class BoardLinkTest : public QObject {
  Q_OBJECT

 private slots:
  // No click is made: the query at start alone must produce the version line.
  void pcConnectAtStartLogsTheBoardsVersion() {
    ProgramFolder folder;
    auto board = StartBoard(folder, 1, {"--version", "42"});
    ScriptedBoxes boxes;
    auto form = StartForm2(folder);

    // The version line is the last thing a successful query writes, so the other checks can follow
    // it without waiting.
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, "Software Version         = 42"); }, kTimeOutMs));
    QVERIFY(HasLine(*form, "Query: PC Connect... >OK"));
    QCOMPARE(Control<QLabel>(*form, "portLabel")->text(), QStringLiteral("1"));
    QVERIFY(form->Cycle().IsIdle());
    // A single recorded 01 shows that the start sent exactly one query and nothing else.
    QCOMPARE(ReceivedBytes(folder), QStringList{QStringLiteral("01")});
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  }

  void pcConnectButtonAsksAgainOnTheChosenPort() {
    ProgramFolder folder;
    // The board listens on port 7 while the form starts on COM1, so the start query fails first.
    auto board = StartBoard(folder, 7, {"--version", "9"});
    ScriptedBoxes boxes;
    auto form = StartForm2(folder);  // COM1 points nowhere
    QVERIFY(HasLine(*form, kPortNotActive));

    // Choosing the port queries the board by itself. The modeButt click adds a second query, which
    // is why two version lines and two 01s are expected.
    form->ChooseComPort(7);
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, "Software Version         = 9"); }, kTimeOutMs));
    QTest::mouseClick(Control<QPushButton>(*form, "modeButt"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return CountLines(form->Log().Lines(), "Software Version         = 9") == 2; },
                            kTimeOutMs));
    QCOMPARE(ReceivedBytes(folder), (QStringList{QStringLiteral("01"), QStringLiteral("01")}));
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  }

  void silentBoardEndsWithTheTimeOut() {
    ProgramFolder folder;
    auto board = StartBoard(folder, 1, {"--fault", "silence"});
    ScriptedBoxes boxes;
    // This expectation is set before StartForm2, because the time-out box appears during start-up.
    MessageScript::Expect(BoxKind::Message);
    auto form = StartForm2(folder);

    // Unanswered reaching 0 means the scripted box was shown; only then are the log lines final.
    QVERIFY(QTest::qWaitFor([&] { return MessageScript::Unanswered() == 0; }, kTimeOutMs));
    const auto lines = form->Log().Lines();
    QCOMPARE(CountLines(lines, "Query: PC Connect... >FAIL"), 1);
    QCOMPARE(CountLines(lines, "ERROR: Communications reception timed out at index: 10"), 1);
    QVERIFY(MessageScript::Shown().back().text.starts_with("ERROR: The board is not responding\r\r"));
    QVERIFY(form->Cycle().IsIdle());
    // The panel must be enabled again after a failed command.
    QVERIFY(Control<QWidget>(*form, "rzPanel")->isEnabled());
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  }

  void wrongReplyIsReportedAndStopsTheBoard() {
    ProgramFolder folder;
    auto board = StartBoard(folder, 1, {"--fault", "wrong-first-byte=7"});
    ScriptedBoxes boxes;
    auto form = StartForm2(folder);

    // The stop attempt is the last step after the bad reply, so waiting for it settles the log.
    // The second recorded byte, 04, is what that stop sent.
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, "Trying to stop operating hardware functions... >OK"); },
                            kTimeOutMs));
    QVERIFY(HasLine(*form, "Query: PC Connect... >FAIL"));
    QVERIFY(HasLine(*form, "ERROR: Received invalid data at index: 10"));
    QCOMPARE(ReceivedBytes(folder), (QStringList{QStringLiteral("01"), QStringLiteral("04")}));
    QVERIFY(form->Cycle().IsIdle());
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  }

  void replySplitOverTwoWritesIsOneReply() {
    ProgramFolder folder;
    auto board = StartBoard(folder, 1, {"--version", "5", "--fault", "split-reply=300"});
    ScriptedBoxes boxes;
    auto form = StartForm2(folder);

    // One version line proves the two parts of the reply were joined into one reply.
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, "Software Version         = 5"); }, kTimeOutMs));
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  }

  // The check that every test gets when it lets go of its simulator.
  void aByteTheBoardDidNotExpectFailsTheTest() {
    ProgramFolder folder;
    auto board = StartBoard(folder, 1);
    ScriptedBoxes boxes;
    auto form = StartForm2(folder);
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, "Query: PC Connect... >OK"); }, kTimeOutMs));

    // PutChar writes outside any command. The report names offset 1 because the start query's 01
    // took offset 0.
    form->Port().PutChar(0x99);
    QVERIFY(QTest::qWaitFor([&] { return ReceivedBytes(folder).contains(QStringLiteral("99")); }, kTimeOutMs));
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    const std::string report = "unexpected byte 0x99 (153) at offset 1 while idle";
    QVERIFY2(QTest::qWaitFor([&] { return board->ErrorOutput().find(report) != std::string::npos; }, kTimeOutMs),
             board->ErrorOutput().c_str());
    // Marks the failure raised when the board is released as expected, so the reset must come
    // after this line.
    QEXPECT_FAIL("", "the simulator reports the byte 0x99", Continue);
    board.reset();
  }

  void hangUpMidReplyClosesThePortWithoutAFlood() {
    ProgramFolder folder;
    auto board = StartBoard(folder, 1, {"--fault", "hangup-after=1"});
    ScriptedBoxes boxes;
    MessageScript::Expect(BoxKind::Message);  // the command then ends as with a silent board
    auto form = StartForm2(folder);

    QVERIFY(QTest::qWaitFor([&] { return MessageScript::Unanswered() == 0; }, kTimeOutMs));
    // 600 ms is about three more 200 ms ticks; the counts of 1 below show that no error repeated
    // in that time.
    QTest::qWait(600);  // a few more ticks: nothing may repeat
    const auto lines = form->Log().Lines();
    QCOMPARE(CountLines(lines, kPortNotActive), 1);
    QCOMPARE(CountLines(lines, "ERROR: Communications reception timed out at index: 10"), 1);
    QCOMPARE(Control<QLabel>(*form, "portLabel")->text(), QStringLiteral("???"));
    QVERIFY(!form->Port().IsOpen());
    QVERIFY(form->Cycle().IsIdle());

    // Later commands try the port again, and report it closed while it is
    // gone: its link stays behind, as the by-id link of an unplugged adapter.
    QVERIFY(board->WaitForExit(std::chrono::milliseconds(kTimeOutMs)).has_value());
    // QFile::link does not replace an existing file, so this succeeds only once the exited
    // simulator has removed its COM1.
    QVERIFY(QFile::link(folder.FilePath(QStringLiteral("unplugged")), folder.FilePath(QStringLiteral("COM1"))));
    QTest::mouseClick(Control<QPushButton>(*form, "modeButt"), Qt::LeftButton);
    // The click tries the dangling COM1 again and must log kPortNotActive a second time rather
    // than fail silently.
    QVERIFY2(CountLines(form->Log().Lines(), kPortNotActive) == 2, LogText(*form).c_str());
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  }

  // An adapter unplugged and plugged back: the port closes when its line goes,
  // PC Connect reports it as the start does while it is gone, and opens it
  // again once it is back, and asks the board.
  void pcConnectReopensAPortThatCameBack() {
    ProgramFolder folder;
    auto board = StartBoard(folder, 1, {"--version", "42"});
    ScriptedBoxes boxes;
    auto form = StartForm2(folder);
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, "Software Version         = 42") && form->Cycle().IsIdle(); },
                            kTimeOutMs));
    // Stop must return 0 before the reset; the form is left with a port whose line is gone.
    QCOMPARE(board->Stop(), 0);  // the line goes; the link stays, as the by-id link of an unplugged adapter
    board.reset();
    QVERIFY(QFile::link(folder.FilePath(QStringLiteral("unplugged")), folder.FilePath(QStringLiteral("COM1"))));
    // No click is made here: the form notices the lost port by itself.
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, kPortNotActive); }, kTimeOutMs));
    QVERIFY(!form->Port().IsOpen());

    QTest::mouseClick(Control<QPushButton>(*form, "modeButt"), Qt::LeftButton);
    std::vector<std::string> lines = form->Log().Lines();
    QVERIFY2(CountLines(lines, kPortNotActive) == 2, LogText(*form).c_str());
    // The "COM1 is" line may be the last line or the one before it.
    QVERIFY2(lines[lines.size() - 2].starts_with("COM1 is ") || lines.back().starts_with("COM1 is "),
             lines.back().c_str());
    QCOMPARE(Control<QLabel>(*form, "portLabel")->text(), QStringLiteral("???"));
    QVERIFY(form->Cycle().IsIdle());

    // Version 43 tells the reopened board's reply apart from the first board's 42.
    board = StartBoard(folder, 1, {"--version", "43"});
    QTest::mouseClick(Control<QPushButton>(*form, "modeButt"), Qt::LeftButton);
    // The port is open as soon as the click returns, before any reply arrives.
    QVERIFY(form->Port().IsOpen());
    QCOMPARE(Control<QLabel>(*form, "portLabel")->text(), QStringLiteral("1"));
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, "Software Version         = 43") && form->Cycle().IsIdle(); },
                            kTimeOutMs));
    QCOMPARE(CountLines(form->Log().Lines(), kPortNotActive), 2);
    QCOMPARE(CountLines(form->Log().Lines(), "Query: PC Connect... >OK"), 2);
    QTest::qWait(600);  // no second query follows
    // Exactly two 01s: one from the start and one from the reopen; the click on the closed port
    // sent nothing.
    QCOMPARE(ReceivedBytes(folder), (QStringList{QStringLiteral("01"), QStringLiteral("01")}));
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  }
};

}  // namespace vantrel

VANTREL_GUI_TEST_MAIN(vantrel::BoardLinkTest)
#include "board_link_test.moc"
