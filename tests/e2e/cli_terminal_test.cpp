// vantrel-cli at a terminal: a prompt never keeps it from stopping, a reader
// of its output that goes away stops the board, and closed standard
// descriptors are no trouble. The board simulator is COM1.

#include <signal.h>

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "cli_process.h"
#include "e2e_support.h"

namespace vantrel {
namespace {

using e2e_test::CliProcess;
using e2e_test::InstallCli;
using e2e_test::StartBoard;

// vntfug.dat and the folder's firmware.hex: flash may run.
void MakeDeveloperFolder(const gui_test::ProgramFolder& folder) {
  folder.CreateFile(QStringLiteral("vntfug.dat"));
  QFile::copy(QStringLiteral(VANTREL_SOURCE_DIR "/data/demo-firmware.hex"), folder.FilePath(QStringLiteral("firmware.hex")));
}

}  // namespace

class CliTerminalTest : public QObject {
  Q_OBJECT

 private slots:
  // Ctrl+C typed at the terminal, SIGTERM and SIGHUP, at each kind of
  // prompt: the tool ends with 130 at once, and the board, idle while the
  // user is asked, gets nothing after PC Connect.
  void aStopEndsAPrompt_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("prompt");
    QTest::addColumn<int>("signal");  // 0: Ctrl+C typed
    const QStringList flash{QStringLiteral("flash"), QStringLiteral("firmware.hex")};
    const QStringList link{QStringLiteral("read"), QStringLiteral("VT-0202 25")};
    const QStringList tray{QStringLiteral("read"), QStringLiteral("VT-0101 21"), QStringLiteral("VT-0202 25"),
                           QStringLiteral("--link-ok")};
    const QByteArray linkPrompt = "Continue? [y/N] ";
    const QByteArray trayPrompt = "Insert VT-0101 21 and press Enter ";
    QTest::newRow("voltage link, Ctrl+C") << link << linkPrompt << 0;
    QTest::newRow("voltage link, SIGTERM") << link << linkPrompt << int{SIGTERM};
    QTest::newRow("voltage link, SIGHUP") << link << linkPrompt << int{SIGHUP};
    QTest::newRow("next chip, Ctrl+C") << tray << trayPrompt << 0;
    QTest::newRow("next chip, SIGTERM") << tray << trayPrompt << int{SIGTERM};
    QTest::newRow("next chip, SIGHUP") << tray << trayPrompt << int{SIGHUP};
    QTest::newRow("chips removed, Ctrl+C") << flash << linkPrompt << 0;
    QTest::newRow("chips removed, SIGTERM") << flash << linkPrompt << int{SIGTERM};
  }
  void aStopEndsAPrompt() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, prompt);
    QFETCH(int, signal);
    gui_test::ProgramFolder folder;
    MakeDeveloperFolder(folder);
    auto board = StartBoard(folder, 1, e2e_test::DemoBoardOptions());
    CliProcess tool(InstallCli(folder), arguments, folder.Path());
    QVERIFY(tool.Started());
    QVERIFY2(tool.WaitForScreen(prompt), qPrintable(tool.Report()));
    if (signal == 0) {
      tool.Type("\x03");
    } else {
      tool.Signal(signal);
    }
    QCOMPARE(tool.WaitForExit(), std::optional<int>(130));
    QCOMPARE(e2e_test::ReceivedBytes(folder), QStringList{QStringLiteral("01")});
    QVERIFY2(!tool.Screen().contains("run again with --link-ok"), qPrintable(tool.Report()));  // a stop is no refusal
  }

  // The answer still counts: y goes on with the read.
  void anAnsweredPromptGoesOn() {
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1, e2e_test::DemoBoardOptions());
    CliProcess tool(InstallCli(folder), {QStringLiteral("read"), QStringLiteral("VT-0202 25"), QStringLiteral("--quiet")},
                    folder.Path());
    QVERIFY2(tool.WaitForScreen("Continue? [y/N] "), qPrintable(tool.Report()));
    tool.Type("y\n");
    QVERIFY2(tool.WaitForExit() == 0, qPrintable(tool.Report()));
    QVERIFY2(tool.Output().startsWith("VT-0202 25: no comparison data, 1024 words"), qPrintable(tool.Report()));
  }

  // Ctrl+C in the middle of a read with --json: the chip's object says so.
  void anInterruptedReadGivesItsJsonObject() {
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1, e2e_test::DemoBoardOptions());
    // Three reads: the stop comes long before they end, on a loaded machine too.
    CliProcess tool(InstallCli(folder), {QStringLiteral("read"), QStringLiteral("VT-0101 21"), QStringLiteral("VT-0202 25"),
                                         QStringLiteral("--times"), QStringLiteral("3"), QStringLiteral("--json"),
                                         QStringLiteral("--link-ok")},
                    folder.Path());
    QVERIFY2(tool.WaitForScreen("Insert VT-0101 21 and press Enter "), qPrintable(tool.Report()));
    tool.Type("\n");
    QVERIFY(QTest::qWaitFor([&] { return e2e_test::ReceivedBytes(folder).contains(QStringLiteral("02")); }, 20000));
    tool.Type("\x03");
    QVERIFY2(tool.WaitForExit() == 130, qPrintable(tool.Report()));
    QCOMPARE(tool.Output(), QByteArray("{\"chip\":\"VT-0101 21\",\"words\":0,\"fails\":0,\"failAddresses\":[],\"sha256\":null,"
                                       "\"verdict\":\"not read\",\"reference\":\"none\",\"publicImages\":[],\"oneValue\":null,"
                                       "\"unstableWords\":[],\"file\":null,\"status\":130,\"error\":\"interrupted\"}\n"
                                       "{\"chip\":\"VT-0202 25\",\"words\":0,\"fails\":0,\"failAddresses\":[],\"sha256\":null,"
                                       "\"verdict\":\"not read\",\"reference\":\"none\",\"publicImages\":[],\"oneValue\":null,"
                                       "\"unstableWords\":[],\"file\":null,\"status\":130,\"error\":\"interrupted\"}\n"));
    QCOMPARE(e2e_test::ReceivedBytes(folder).last(), QStringLiteral("04"));
  }

  // flash without --yes asks on a terminal: n sends nothing and says so, y
  // re-flashes. Without a terminal it says to give --yes.
  void flashWithoutYesAsks() {
    gui_test::ProgramFolder folder;
    MakeDeveloperFolder(folder);
    auto board = StartBoard(folder, 1, {"--flash-file", folder.FilePath(QStringLiteral("flash.txt")).toStdString()});
    const e2e_test::Run unasked = e2e_test::RunCli(folder, {QStringLiteral("flash"), QStringLiteral("firmware.hex")});
    QVERIFY2(unasked.status == 3, qPrintable(e2e_test::Report(unasked)));
    QVERIFY2(unasked.err.contains(QStringLiteral("flash needs --yes")), qPrintable(e2e_test::Report(unasked)));
    QCOMPARE(e2e_test::ReceivedBytes(folder), QStringList());
    for (const bool yes : {false, true}) {
      CliProcess tool(InstallCli(folder), {QStringLiteral("flash"), QStringLiteral("firmware.hex")}, folder.Path());
      QVERIFY2(tool.WaitForScreen("make sure all ROM devices are removed\r\n\r\nContinue? [y/N] "), qPrintable(tool.Report()));
      tool.Type(yes ? "y\n" : "n\n");
      QVERIFY2(tool.WaitForExit() == (yes ? 0 : 3), qPrintable(tool.Report()));
      if (yes) {
        QVERIFY2(tool.Output().contains("Upgrading CPU operating system... >OK"), qPrintable(tool.Report()));
      } else {
        QVERIFY2(tool.Screen().contains("the re-flash was not confirmed: nothing was sent"), qPrintable(tool.Report()));
        QCOMPARE(e2e_test::ReceivedBytes(folder), QStringList{QStringLiteral("01")});
      }
    }
  }

  // `read ... | head -20`: the reader goes, the board is stopped as by
  // Ctrl+C and the tool ends with 130.
  void aReaderThatGoesAwayStopsTheRead() {
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1, e2e_test::DemoBoardOptions());
    // Three reads: the reader goes long before they end, on a loaded machine too.
    CliProcess tool(InstallCli(folder), {QStringLiteral("read"), QStringLiteral("VT-0101 21"), QStringLiteral("--times"),
                                         QStringLiteral("3"), QStringLiteral("--link-ok")},
                    folder.Path());
    QVERIFY2(tool.WaitForOutputLines(20), qPrintable(tool.Report()));
    tool.CloseOutput();
    QVERIFY2(tool.WaitForExit() == 130, qPrintable(tool.Report()));
    QCOMPARE(e2e_test::ReceivedBytes(folder).last(), QStringLiteral("04"));
  }

  // `read ... -o x.bin <&- >&-`: the words are written all the same.
  void closedStandardDescriptorsAreNoTrouble() {
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1, e2e_test::DemoBoardOptions());
    CliProcess tool(InstallCli(folder), {QStringLiteral("read"), QStringLiteral("VT-0101 21"), QStringLiteral("-o"),
                                         QStringLiteral("x.bin"), QStringLiteral("--link-ok")},
                    folder.Path(), CliProcess::Input::kClosed);
    QVERIFY2(tool.WaitForExit() == 0, qPrintable(tool.Report()));
    QCOMPARE(QFileInfo(folder.FilePath(QStringLiteral("x.bin"))).size(), 2048);
  }
};

}  // namespace vantrel

VANTREL_GUI_TEST_MAIN(vantrel::CliTerminalTest)
#include "cli_terminal_test.moc"
