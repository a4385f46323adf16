// vantrel-cli, the built program, in a program folder of its own with the
// demo catalogue and the board simulator as COM1: no display, the real port.

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include "cli_process.h"
#include "../support/late_permission.h"
#include "e2e_support.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

using e2e_test::InstallCli;
using e2e_test::Report;
using e2e_test::Run;
using e2e_test::RunCli;
using e2e_test::WithoutDisplay;
using e2e_test::StartBoard;

// The demo board of the run command, paced as a real line.
std::vector<std::string> DemoBoard(std::vector<std::string> extra = {}) {
  // The caller's options are appended after the demo options, so the simulator sees them last.
  // With no extra options, the demo board starts unchanged.
  std::vector<std::string> options = e2e_test::DemoBoardOptions();
  options.insert(options.end(), extra.begin(), extra.end());
  return options;
}

// The words of a text file of hex words, one a line.
std::vector<std::uint16_t> WordsOfFile(const QString& path) {
  QFile file(path);
  std::vector<std::uint16_t> words;
  // A file that cannot be opened gives an empty vector rather than failing. A wrong path then
  // shows up in the caller as a size mismatch.
  if (!file.open(QIODevice::ReadOnly)) return words;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // Blank lines, including the piece after the final newline, are skipped. Each other line is
    // parsed as base 16 with the ok flag ignored, so a malformed line becomes 0 and the cast keeps
    // only the low 16 bits. For example, "1A2\n\n" gives the single word 0x1A2.
    if (!line.trimmed().isEmpty()) words.push_back(static_cast<std::uint16_t>(line.trimmed().toUInt(nullptr, 16)));
  }
  return words;
}

// The words of a comparison file.
std::vector<std::string> WordsOfHfl(const QString& path) {
  TextList lines;
  // The tests compare what LoadBinaryFile puts into the TextList, so two comparison files count as
  // equal when they load to the same lines.
  LoadBinaryFile(QFile::encodeName(path).toStdString(), lines);
  return lines;
}

}  // namespace

// Each slot builds its own ProgramFolder, so no test sees another's files. Most slots start the
// simulator on COM1 with StartBoard, run the installed tool through RunCli, and check its exit
// status, standard output and standard error. Report(run) is the failure message, so a failed
// check prints the whole run.
class CliTest : public QObject {
  Q_OBJECT

 private slots:
  void connectPrintsTheFirmwareVersion() {
    gui_test::ProgramFolder folder;
    // The simulator answers with version 42, so the padded version line can be matched exactly at
    // the end.
    auto board = StartBoard(folder, 1, {"--version", "42"});
    const Run run = RunCli(folder, {QStringLiteral("connect")});
    QVERIFY2(run.status == 0, qPrintable(Report(run)));
    QVERIFY2(run.out.contains(QStringLiteral("Query: PC Connect... >OK\n")), qPrintable(Report(run)));
    QVERIFY2(run.out.contains(QStringLiteral("Software Version         = 42\n")), qPrintable(Report(run)));
  }

  void listShowsTheCatalogueWithoutABoard() {
    gui_test::ProgramFolder folder;
    // No StartBoard here: list has to succeed from the folder's catalogue alone, with nothing
    // answering on COM1.
    const Run run = RunCli(folder, {QStringLiteral("list")});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(QStringLiteral("VT-0303    67    10000  400")), qPrintable(Report(run)));
  }

  // The tool writes the words, and the file gives back the words the board
  // holds, one for one.
  void readWritesTheWordsOfTheChip() {
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1, DemoBoard());
    const QString dump = folder.FilePath(QStringLiteral("dump.bin"));
    const Run run = RunCli(folder, {QStringLiteral("read"), QStringLiteral("VT-0101 21"), QStringLiteral("-o"), dump,
                                    QStringLiteral("--link-ok")});
    QVERIFY2(run.status == 0, qPrintable(Report(run)));
    // The listing's first row must start at address 0000 with 338, the first word of the demo
    // catalogue's VT-0101 21 data.
    QVERIFY(run.out.contains(QStringLiteral("0000  338 ")));
    QVERIFY(run.out.contains(QStringLiteral("\nSuccess!\n")));
    QVERIFY2(run.out.contains(QStringLiteral("VT-0101 21: OK, 1024 words, SHA-256 ")), qPrintable(Report(run)));
    QVERIFY(run.err.contains(QStringLiteral("The Phi voltage link should be in the -12V position")));

    QFile file(dump);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const std::vector<std::uint16_t> expected =
        WordsOfFile(QStringLiteral(VANTREL_SOURCE_DIR "/data/demo_catalogue/VT-0101-21.hfl.txt"));
    // The dump is raw binary with two bytes a word, so its size must be exactly twice the word
    // count of the catalogue's text file. With 1024 words, that is 2048 bytes.
    QCOMPARE(static_cast<std::size_t>(bytes.size()), 2 * expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // Words are stored low byte first. For example, the bytes 38 03 give 0x0338. Each byte goes
      // through uint8_t before the shift, so a high bit in the low byte is not sign-extended into
      // the word.
      const auto word = static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                                   static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
      QCOMPARE(word, expected[i]);
    }
  }

  void quietReadWithFailMarksEndsWithOne() {
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1, DemoBoard());
    // The chip is named here with a hyphen, yet the verdict prints it as "VT-0303 67". Status 1 is
    // a read whose words fail, and --quiet leaves exactly one line on standard output.
    const Run run = RunCli(folder, {QStringLiteral("read"), QStringLiteral("VT-0303-67"), QStringLiteral("--quiet"),
                                    QStringLiteral("--link-ok")});
    QVERIFY2(run.status == 1, qPrintable(Report(run)));
    QVERIFY2(run.out.startsWith(QStringLiteral("VT-0303 67: 3 of 1024 words Fail (")), qPrintable(Report(run)));
    QCOMPARE(run.out.count(QLatin1Char('\n')), 1);
  }

  void silentBoardEndsWithTwoAndTheTimeOutLines() {
    gui_test::ProgramFolder folder;
    // With --fault silence the simulator answers nothing, so each run stops at its first exchange.
    auto board = StartBoard(folder, 1, {"--fault", "silence"});
    // Quiet, the lines of the trouble still come, on standard error.
    const Run quiet = RunCli(folder, {QStringLiteral("read"), QStringLiteral("VT-0101 21"), QStringLiteral("--link-ok"),
                                      QStringLiteral("--quiet")});
    QVERIFY2(quiet.status == 2, qPrintable(Report(quiet)));
    // The timeout line and the start of the port line are matched as one string, so they must come
    // one right after the other on standard error.
    QVERIFY2(quiet.err.contains(QStringLiteral("ERROR: Communications reception timed out at index: 10\n"
                                               "COM1 is ")),
             qPrintable(Report(quiet)));
    QCOMPARE(quiet.out, QString());  // PC Connect went unanswered: no read, no verdict
    const Run run = RunCli(folder, {QStringLiteral("read"), QStringLiteral("VT-0101 21"), QStringLiteral("--link-ok")});
    QVERIFY2(run.status == 2, qPrintable(Report(run)));
    // Without --quiet, the same timeout line also goes to standard output, after the failed PC
    // Connect line and a blank line.
    QVERIFY2(run.out.contains(QStringLiteral("Query: PC Connect... >FAIL\n\n"
                                             "ERROR: Communications reception timed out at index: 10\n")),
             qPrintable(Report(run)));
    QVERIFY(run.err.contains(QStringLiteral("ERROR: The board is not responding")));
    // The tool's own words, not the window's buttons.
    QVERIFY2(run.err.contains(QStringLiteral("and run vantrel-cli connect")) && !run.err.contains(QLatin1Char('[')),
             qPrintable(Report(run)));
    // Neither run may get as far as sending 02, the byte aSecondProgramOnThePortIsRefused waits
    // for to know that a read is under way.
    QVERIFY(!e2e_test::ReceivedBytes(folder).contains(QStringLiteral("02")));
  }

  // Without --link-ok and without a terminal to ask, nothing is read.
  void refusedLinkEndsWithThreeBeforeTheRead() {
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1, DemoBoard());
    // Both commands ask about the link before any chip work. Run through RunCli, the tool has no
    // terminal to ask on, so it refuses with 3.
    for (const char* command : {"read", "ramtest"}) {
      const Run run = RunCli(folder, {QString::fromLatin1(command), QStringLiteral("VT-0202 25")});
      QVERIFY2(run.status == 3, qPrintable(Report(run)));
      QVERIFY2(run.err.contains(QStringLiteral("The Phi voltage link should be in the -12V position: set it")),
               qPrintable(Report(run)));
    }
    // Each of the two runs left exactly one 01 at the board and nothing more, so the refusal comes
    // after the connect and before the read.
    QCOMPARE(e2e_test::ReceivedBytes(folder), QStringList({QStringLiteral("01"), QStringLiteral("01")}));
  }

  void ramTestStatusFollowsTheRegisters() {
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1, DemoBoard());
    const Run passed = RunCli(folder, {QStringLiteral("ramtest"), QStringLiteral("VT-0202 25"), QStringLiteral("--link-ok")});
    QVERIFY2(passed.status == 0, qPrintable(Report(passed)));
    // The exit status follows the RAM test's verdict: 0 with "RAM Test Passed", and 1 when a
    // reading is marked Fail, here for VT-0303 67.
    QVERIFY(passed.out.contains(QStringLiteral("Completed - RAM Test Passed")));
    const Run failed = RunCli(folder, {QStringLiteral("ramtest"), QStringLiteral("VT-0303 67"), QStringLiteral("--link-ok")});
    QVERIFY2(failed.status == 1, qPrintable(Report(failed)));
    QVERIFY(failed.out.contains(QStringLiteral("Reading: 5   Fail")));
  }

  // Ctrl+C in the middle of a read sends Stop, waits for the board's answer
  // and ends with 130.
  void interruptStopsTheBoardAndEndsWith130() {
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1, DemoBoard());
    // The tool is started through QProcess rather than RunCli, so the test can signal it while it
    // is still running.
    QProcess process;
    WithoutDisplay(process);
    process.start(InstallCli(folder), {QStringLiteral("read"), QStringLiteral("VT-0101 21"), QStringLiteral("--link-ok")});
    QVERIFY(process.waitForStarted(10000));
    QByteArray out;
    // Output is gathered until the row for address 0100 appears, so the interrupt lands part way
    // through the read, neither before the connect nor after the end.
    QVERIFY(QTest::qWaitFor(
        [&] {
          out += process.readAllStandardOutput();
          return out.contains("0100  ");
        },
        20000));
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(10000));
    out += process.readAllStandardOutput();
    // NormalExit with code 130 means the tool handled the signal and exited by itself. Had the
    // signal killed it, QProcess would report CrashExit.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    QVERIFY2(out.contains("Cmd: Stop all... >OK"), out.constData());
    QVERIFY(!out.contains("Success!"));
    // The board's log must end with 04, so no bytes followed the stop exchange that the output
    // reports.
    QCOMPARE(e2e_test::ReceivedBytes(folder).last(), QStringLiteral("04"));
  }

  // While one program reads on the port, a second is refused with the hint
  // that another program holds it; the read goes on undisturbed.
  void aSecondProgramOnThePortIsRefused() {
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1, DemoBoard());
    QProcess first;
    WithoutDisplay(first);
    first.start(InstallCli(folder), {QStringLiteral("read"), QStringLiteral("VT-0101 21"), QStringLiteral("--quiet"),
                                     QStringLiteral("--link-ok")});
    QVERIFY(first.waitForStarted(10000));
    // The test waits until the simulator has received 02 from the first process, so the second
    // program starts while the port is in use, not before the first has opened it.
    QVERIFY(QTest::qWaitFor([&] { return e2e_test::ReceivedBytes(folder).contains(QStringLiteral("02")); }, 20000));
    const Run second = RunCli(folder, {QStringLiteral("connect")});
    QVERIFY2(second.status == 2, qPrintable(Report(second)));
    QVERIFY2(second.out.contains(QStringLiteral("ERROR: Communication port not active\n")), qPrintable(Report(second)));
    // Either of the two hints passes; the test does not fix which one the tool gives.
    QVERIFY2(second.out.contains(QStringLiteral("Hint: another program holds the port")) ||
                 second.out.contains(QStringLiteral("Hint: the port is busy")),
             qPrintable(Report(second)));
    // The first, quiet run must still end with 0, which shows the refused second program left its
    // read undisturbed.
    QVERIFY(first.waitForFinished(20000));
    QCOMPARE(first.exitCode(), 0);
  }

  // A tray of chips in a row: one JSON object a chip, the worst status.
  void batchReadWithJson() {
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1, DemoBoard());
    // The three chips are given in one run, the first in hyphen form. Lines come out in the order
    // of the arguments, and expected[] lists what each line must hold.
    const Run run = RunCli(folder, {QStringLiteral("read"), QStringLiteral("VT-0101-21"), QStringLiteral("VT-0303 67"),
                                    QStringLiteral("VT-0202 25"), QStringLiteral("--json"), QStringLiteral("--link-ok")});
    QVERIFY2(run.status == 1, qPrintable(Report(run)));
    // SkipEmptyParts drops the empty piece after the final newline. Exactly three parts therefore
    // means one JSON line a chip and nothing else on standard output.
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    struct Expected {
      const char* chip;
      int fails;
      const char* verdict;
    };
    const Expected expected[] = {{"VT-0101 21", 0, "ok"}, {"VT-0303 67", 3, "fail"}, {"VT-0202 25", 0, "no comparison data"}};
    for (int i = 0; i < 3; ++i) {
      QJsonParseError error{};
      const QJsonObject object = QJsonDocument::fromJson(lines[i].toUtf8(), &error).object();
      QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(lines[i]));
      QCOMPARE(object[QStringLiteral("chip")].toString(), QString::fromLatin1(expected[i].chip));
      QCOMPARE(object[QStringLiteral("words")].toInt(), 1024);
      QCOMPARE(object[QStringLiteral("fails")].toInt(), expected[i].fails);
      // failAddresses has one entry for each failing word, so its length must equal fails: 3 for
      // VT-0303 67, and 0 for the others.
      QCOMPARE(object[QStringLiteral("failAddresses")].toArray().size(), expected[i].fails);
      QCOMPARE(object[QStringLiteral("verdict")].toString(), QString::fromLatin1(expected[i].verdict));
      // 64 characters is SHA-256's 32 bytes written as hex. file is null because no -o was given.
      QCOMPARE(object[QStringLiteral("sha256")].toString().size(), 64);
      QVERIFY(object[QStringLiteral("file")].isNull());
    }
  }

  // Three reads and their majority; --keep makes it the chip's comparison
  // data, which the next read is marked against.
  void threeReadsKeptAsComparisonData() {
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1, DemoBoard());
    const Run kept = RunCli(folder, {QStringLiteral("read"), QStringLiteral("VT-0202 25"), QStringLiteral("--times"),
                                     QStringLiteral("3"), QStringLiteral("--keep"), QStringLiteral("--link-ok")});
    QVERIFY2(kept.status == 0, qPrintable(Report(kept)));
    QCOMPARE(kept.out.count(QStringLiteral("\nSuccess!\n")), 3);
    QVERIFY2(kept.out.contains(QStringLiteral("3 reads agree, SHA-256 ")), qPrintable(Report(kept)));
    // The verdict of this run still says "no comparison data": the chip had none when it was read,
    // even though the file is written now.
    QVERIFY(kept.out.contains(QStringLiteral("VT-0202 25: no comparison data, 1024 words")));
    QVERIFY(QFileInfo::exists(folder.FilePath(QStringLiteral("VT-0202-25.hfl"))));

    const Run again = RunCli(folder, {QStringLiteral("read"), QStringLiteral("VT-0202 25"), QStringLiteral("--quiet"),
                                      QStringLiteral("--link-ok")});
    QVERIFY2(again.status == 0, qPrintable(Report(again)));
    // The second, quiet read finds the kept file and is judged OK against it.
    QVERIFY2(again.out.startsWith(QStringLiteral("VT-0202 25: OK, 1024 words")), qPrintable(Report(again)));
  }

  // Only for a developer (vntfug.dat), and from the folder's firmware.hex, as
  // the window's Re-Flash; the board is asked for its version afterwards.
  void flashSendsTheFolderFirmware() {
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1, {"--flash-file", folder.FilePath(QStringLiteral("flash.txt")).toStdString()});
    const QString firmware = folder.FilePath(QStringLiteral("firmware.hex"));
    QVERIFY(QFile::copy(QStringLiteral(VANTREL_SOURCE_DIR "/data/demo-firmware.hex"), firmware));
    // vntfug.dat does not exist yet, so the tool refuses flash with 3.
    const Run notDeveloper = RunCli(folder, {QStringLiteral("flash"), firmware, QStringLiteral("--yes")});
    QVERIFY2(notDeveloper.status == 3, qPrintable(Report(notDeveloper)));
    folder.CreateFile(QStringLiteral("vntfug.dat"));
    // Now the developer file exists, but the firmware path points outside the folder, and the tool
    // still refuses with 3.
    const Run otherFile = RunCli(folder, {QStringLiteral("flash"), QStringLiteral(VANTREL_SOURCE_DIR "/data/demo-firmware.hex"),
                                          QStringLiteral("--yes")});
    QVERIFY2(otherFile.status == 3, qPrintable(Report(otherFile)));
    // Neither refused run sent a single byte to the board.
    QCOMPARE(e2e_test::ReceivedBytes(folder), QStringList());

    const Run run = RunCli(folder, {QStringLiteral("flash"), firmware, QStringLiteral("--yes")});
    QVERIFY2(run.status == 0, qPrintable(Report(run)));
    QVERIFY2(run.out.contains(QStringLiteral("Upgrading CPU operating system... >OK")), qPrintable(Report(run)));
    // The version line must appear exactly twice, both times with 23.
    QCOMPARE(run.out.count(QStringLiteral("Software Version         = 23")), 2);
    // After a successful flash, fug.dat is in the folder.
    QVERIFY(QFileInfo::exists(folder.FilePath(QStringLiteral("fug.dat"))));
  }

  // A block the boot loader does not verify: the tool says to run flash again.
  void aFailedFlashSaysToRunItAgain() {
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1, {"--boot-fail-block", "2"});
    folder.CreateFile(QStringLiteral("vntfug.dat"));
    QVERIFY(QFile::copy(QStringLiteral(VANTREL_SOURCE_DIR "/data/demo-firmware.hex"), folder.FilePath(QStringLiteral("firmware.hex"))));
    // Here the firmware is named by its bare file name, where flashSendsTheFolderFirmware gives
    // the full path. Status 2 goes with the rejected block.
    const Run run = RunCli(folder, {QStringLiteral("flash"), QStringLiteral("firmware.hex"), QStringLiteral("--yes")});
    QVERIFY2(run.status == 2, qPrintable(Report(run)));
    QVERIFY2(run.out.contains(QStringLiteral("A new re-flash is needed: run vantrel-cli flash again to send the whole firmware")),
             qPrintable(Report(run)));
  }

  // A dump the tool wrote, in each format: verify finds it the same as the
  // chip, identify names the chip, and import makes it another chip's
  // comparison data word for word. A dump with one word changed differs.
  void dumpsOfTheToolComeBackWordForWord() {
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1, DemoBoard());
    const QString original = folder.FilePath(QStringLiteral("VT-0101-21.hfl"));
    // The extension given to -o chooses the dump's format, and each pass writes a new dump of the
    // same chip.
    for (const char* extension : {"obj", "bin", "hex"}) {
      const QString dump = folder.FilePath(QStringLiteral("dump.") + QLatin1String(extension));
      const Run read = RunCli(folder, {QStringLiteral("read"), QStringLiteral("VT-0101 21"), QStringLiteral("-o"), dump,
                                       QStringLiteral("--quiet"), QStringLiteral("--link-ok")});
      QVERIFY2(read.status == 0, qPrintable(Report(read)));

      const Run verify = RunCli(folder, {QStringLiteral("verify"), QStringLiteral("VT-0101 21"), dump, QStringLiteral("--link-ok")});
      QVERIFY2(verify.status == 0, qPrintable(Report(verify)));
      QVERIFY2(verify.out.contains(QStringLiteral("VT-0101 21: the same as ") + dump), qPrintable(Report(verify)));

      const Run identify = RunCli(folder, {QStringLiteral("identify"), dump});
      QVERIFY2(identify.status == 0, qPrintable(Report(identify)));
      // identify is given no --link-ok. It names the chip together with the folder's comparison
      // file that the dump matched.
      QVERIFY2(identify.out.contains(QStringLiteral("matches VT-0101 21 (VT-0101-21.hfl)")), qPrintable(Report(identify)));

      // VT-0202 25 lies at 400: a .bin or .hex of 1024 words is its words;
      // an .obj names the addresses 0000-03FF it was read at, and is refused.
      const bool addressed = QLatin1String(extension) == QLatin1String("obj");
      const Run import = RunCli(folder, {QStringLiteral("import"), QStringLiteral("VT-0202 25"), dump});
      QVERIFY2(import.status == (addressed ? 3 : 0), qPrintable(Report(import)));
      // Each accepted import overwrites VT-0202-25.hfl, which must then load to the same lines as
      // VT-0101 21's own file.
      if (!addressed) QCOMPARE(WordsOfHfl(folder.FilePath(QStringLiteral("VT-0202-25.hfl"))), WordsOfHfl(original));
    }
    // One word changed, bits 1 and 0: the address, both words and the bits.
    QFile file(folder.FilePath(QStringLiteral("dump.bin")));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The loop's bin pass left dump.bin holding the chip's words. Byte 2*0x12 is the low byte of
    // the word at 0012, and XOR with 0x03 flips its bits 0 and 1. Verify should therefore report
    // one differing word, at 0012, with "bits 1 0".
    bytes[2 * 0x12] = static_cast<char>(bytes[2 * 0x12] ^ 0x03);
    // readAll left the position at the end of the file, so it goes back to 0 first. The new bytes
    // have the same length and replace the old ones one for one.
    file.seek(0);
    file.write(bytes);
    file.close();
    const Run differs = RunCli(folder, {QStringLiteral("verify"), QStringLiteral("VT-0101-21"), file.fileName(),
                                        QStringLiteral("--link-ok")});
    QVERIFY2(differs.status == 1, qPrintable(Report(differs)));
    QVERIFY2(differs.out.contains(QStringLiteral("bits 1 0\n")), qPrintable(Report(differs)));
    // The heading, the differing rows, then the summary as the last line.
    const qsizetype heading = differs.out.indexOf(QStringLiteral("Verify against "));
    const qsizetype row = differs.out.indexOf(QStringLiteral("\n0012  "), heading);
    const qsizetype summary = differs.out.indexOf(QStringLiteral("VT-0101 21: MISMATCH, 1 of 1024 words differ from "));
    QVERIFY2(heading >= 0 && heading < row && row < summary, qPrintable(Report(differs)));
    // The first newline after the summary must be the last character of standard output, so the
    // summary is the last line.
    QVERIFY2(differs.out.indexOf(QLatin1Char('\n'), summary) == differs.out.size() - 1, qPrintable(Report(differs)));
    const Run quiet = RunCli(folder, {QStringLiteral("verify"), QStringLiteral("VT-0101-21"), file.fileName(),
                                      QStringLiteral("--link-ok"), QStringLiteral("--quiet")});
    QVERIFY2(quiet.status == 1, qPrintable(Report(quiet)));
    // With --quiet only the summary line remains, so it starts the output and is its only line.
    QVERIFY2(quiet.out.startsWith(QStringLiteral("VT-0101 21: MISMATCH, 1 of 1024 words differ from ")) &&
                 quiet.out.count(QLatin1Char('\n')) == 1,
             qPrintable(Report(quiet)));
  }

  void addKnownAddsAModelsParts() {
    gui_test::ProgramFolder folder;
    // add-known reads the known chips table from the program folder, so the built table is copied
    // in first.
    QVERIFY(QFile::copy(QStringLiteral(VANTREL_KNOWN_CHIPS_FILE), folder.FilePath(QStringLiteral("known_chips.txt"))));
    // 1818-9999 is not a model 25 part of the table, so the tool refuses with 3 and writes no
    // definition.
    const Run unknown = RunCli(folder, {QStringLiteral("add-known"), QStringLiteral("25"), QStringLiteral("1818-9999")});
    QVERIFY2(unknown.status == 3, qPrintable(Report(unknown)));
    QVERIFY(!QFileInfo::exists(folder.FilePath(QStringLiteral("1818-0154-25.rdf"))));

    const Run one = RunCli(folder, {QStringLiteral("add-known"), QStringLiteral("25"), QStringLiteral("1818-0154")});
    QVERIFY2(one.status == 0, qPrintable(Report(one)));
    QVERIFY(QFileInfo::exists(folder.FilePath(QStringLiteral("1818-0154-25.rdf"))));
    // Naming one part adds only that part, not its neighbours in the table.
    QVERIFY(!QFileInfo::exists(folder.FilePath(QStringLiteral("1818-0153-25.rdf"))));

    // Given only the model, the tool adds all of that model's parts. The part added earlier is
    // left as it is, and a message says so.
    const Run all = RunCli(folder, {QStringLiteral("add-known"), QStringLiteral("25")});
    QVERIFY2(all.status == 0, qPrintable(Report(all)));
    QVERIFY2(all.out.contains(QStringLiteral("1818-0154 25 is in the catalogue already and stays as it is")),
             qPrintable(Report(all)));
    const Run list = RunCli(folder, {QStringLiteral("list")});
    QVERIFY(list.out.contains(QStringLiteral("1818-0153")));
    QVERIFY(list.out.contains(QStringLiteral("1818-0168")));
  }

  void argumentMistakesEndWithThreeBeforeThePortOpens() {
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1);
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("read"), QStringLiteral("NO-SUCH 1"), QStringLiteral("--link-ok")},
          QStringList{QStringLiteral("read"), QStringLiteral("VT-0101 21"), QStringLiteral("-o"), QStringLiteral("x.txt")},
          QStringList{QStringLiteral("frobnicate")}}) {
      const Run run = RunCli(folder, arguments);
      QVERIFY2(run.status == 3, qPrintable(Report(run)));
      // Each argument error goes to standard error, prefixed with the program name.
      QVERIFY2(run.err.startsWith(QStringLiteral("vantrel-cli: ")), qPrintable(Report(run)));
    }
    QCOMPARE(e2e_test::ReceivedBytes(folder), QStringList());
  }

  // A new adapter refuses the user until the system has set its group: the
  // tool waits for the open to settle, then connects; refused for good, it
  // says why and ends with 2, and the board gets nothing.
  void aNewAdapterIsWaitedForWhileItRefusesTheUser() {
    // setgroups, setgid and setuid in the child need root.
    if (::geteuid() != 0) QSKIP("playing another user needs root");
    // A stale lock file another program left for the same terminal number
    // would refuse the port for the lock: the tool gets a lock folder of the
    // test's own.
    fixtures::OwnSerialLockFolder();
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1, {"--version", "42"});
    // canonicalFilePath resolves the folder's COM1 to the device it points to, so chmod acts on
    // the real device and the expected message can name it.
    const QString device = QFileInfo(folder.FilePath(QStringLiteral("COM1"))).canonicalFilePath();
    const QByteArray devicePath = QFile::encodeName(device);
    // The tool runs as the user nobody, who still finds its folder.
    QFile::setPermissions(folder.Path(), QFile::permissions(folder.Path()) | QFileDevice::ReadGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString program = InstallCli(folder);
    // On the first pass the device stays 0600 throughout. On the second, it is opened to all while
    // the tool is already waiting on it.
    for (const bool allowed : {false, true}) {
      ::chmod(devicePath.constData(), 0600);  // root's alone, and new
      QProcess process;
      WithoutDisplay(process);
      process.setWorkingDirectory(folder.Path());
      // The modifier runs in the child after the fork and before exec. Groups are dropped first,
      // then the gid, then the uid, because after setuid the process may no longer change its
      // groups. If any call fails, the child exits with 126 instead of going on.
      process.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(126);
      });
      process.start(program, {QStringLiteral("connect")});
      QVERIFY(process.waitForStarted(10000));
      // 300 ms gives the tool time to start and meet the device while it is still 0600.
      QTest::qWait(300);
      if (allowed) ::chmod(devicePath.constData(), 0666);  // as udev does a moment later
      // The refused run may have ended already. Otherwise the test waits up to 20 s.
      QVERIFY(process.state() == QProcess::NotRunning || process.waitForFinished(20000));
      // The Run is built by hand from the QProcess, so the same Report and checks as for RunCli
      // apply.
      const Run run{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                    QString::fromUtf8(process.readAllStandardError())};
      if (allowed) {
        QVERIFY2(run.status == 0, qPrintable(Report(run)));
        QVERIFY2(run.out.contains(QStringLiteral("Software Version         = 42\n")), qPrintable(Report(run)));
        QVERIFY(e2e_test::ReceivedBytes(folder).contains(QStringLiteral("01")));
      } else {
        QVERIFY2(run.status == 2, qPrintable(Report(run)));
        // The whole refusal must open standard output, naming the canonical device path and the
        // permission error.
        QVERIFY2(run.out.startsWith(QStringLiteral("ERROR: Communication port not active\nCOM1 is ") + device +
                                    QStringLiteral(": Permission denied\nHint: your user may not use this port.")),
                 qPrintable(Report(run)));
        QCOMPARE(e2e_test::ReceivedBytes(folder), QStringList());
      }
    }
  }
};

}  // namespace vantrel

VANTREL_GUI_TEST_MAIN(vantrel::CliTest)
#include "cli_test.moc"
