// What vantrel-cli reports: a batch reads every chip and says why one was
// not read; --json gives one valid object a chip or a failed command; names
// and paths keep their bytes; files it cannot write end with status 3 and
// the system's reason. The board simulator is COM1.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "cli_process.h"
#include "e2e_support.h"

namespace vantrel {
namespace {

using e2e_test::InstallCli;
using e2e_test::Report;
using e2e_test::Run;
using e2e_test::RunCli;
using e2e_test::StartBoard;

// Definitions a catalogue may hold that no read can take.
constexpr const char* kNoWords = "VT-0505~31~0~0~0~0~-1~0~230~0~no words~0~0~-1~";
constexpr const char* kBeyondTheBoard = "VT-0606~31~20000~400~0~0~-1~0~230~0~beyond the board~0~0~-1~";

// Every line of standard output as a JSON object; fails the test on a line
// that is not one.
QList<QJsonObject> JsonLines(const Run& run) {
  QList<QJsonObject> objects;
  for (const QString& line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
      QTest::qFail(qPrintable(QStringLiteral("not a JSON object: ") + line), __FILE__, __LINE__);
      return {};
    }
    objects.push_back(document.object());
  }
  return objects;
}

struct ChipSeen {
  const char* chip;
  int status;
  const char* error;  // part of it; null: none
};

// The objects are those of `expected`, in order.
void CompareChips(const Run& run, const std::vector<ChipSeen>& expected) {
  const QList<QJsonObject> objects = JsonLines(run);
  QCOMPARE(objects.size(), static_cast<qsizetype>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const QJsonObject& object = objects[static_cast<qsizetype>(i)];
    QCOMPARE(object[QStringLiteral("chip")].toString(), QString::fromUtf8(expected[i].chip));
    QCOMPARE(object[QStringLiteral("status")].toInt(), expected[i].status);
    if (expected[i].error == nullptr) {
      QVERIFY2(object[QStringLiteral("error")].isNull(), qPrintable(Report(run)));
    } else {
      QVERIFY2(object[QStringLiteral("error")].toString().contains(QString::fromUtf8(expected[i].error)),
               qPrintable(Report(run)));
    }
  }
}

}  // namespace

class CliReportTest : public QObject {
  Q_OBJECT

 private slots:
  // A chip without words and one beyond the board's addresses between good
  // ones: each gets its object and reason, the others are read, and the
  // status is the worst of them.
  void aBatchReadsEveryChip() {
    gui_test::ProgramFolder folder;
    InstallCli(folder);
    folder.AddDefinition(kNoWords);
    folder.AddDefinition(kBeyondTheBoard);
    auto board = StartBoard(folder, 1, e2e_test::DemoBoardOptions());
    const QStringList chips{QStringLiteral("VT-0101-21"), QStringLiteral("VT-0505 31"), QStringLiteral("VT-0606 31"),
                            QStringLiteral("VT-0202 25")};
    const Run json = RunCli(folder, QStringList{QStringLiteral("read")} + chips +
                                        QStringList{QStringLiteral("--json"), QStringLiteral("--link-ok")});
    QVERIFY2(json.status == 3, qPrintable(Report(json)));
    CompareChips(json, {{"VT-0101 21", 0, nullptr},
                        {"VT-0505 31", 3, "no ROM words"},
                        {"VT-0606 31", 3, "ROM"},
                        {"VT-0202 25", 0, nullptr}});
    const Run text = RunCli(folder, QStringList{QStringLiteral("read")} + chips +
                                        QStringList{QStringLiteral("--quiet"), QStringLiteral("--link-ok")});
    QVERIFY2(text.status == 3, qPrintable(Report(text)));
    const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[1].startsWith(QStringLiteral("VT-0505 31: not read: ")), qPrintable(Report(text)));
    QVERIFY2(lines[3].startsWith(QStringLiteral("VT-0202 25: no comparison data, 1024 words")), qPrintable(Report(text)));
  }

  // The board hangs up in the first read: that chip says why, and each chip
  // left gets its object.
  void aLostPortEndsTheBatchWithAnObjectForEachChipLeft() {
    gui_test::ProgramFolder folder;
    std::vector<std::string> options = e2e_test::DemoBoardOptions();
    options.insert(options.end(), {"--fault", "hangup-after=600"});
    auto board = StartBoard(folder, 1, options);
    const Run run = RunCli(folder, {QStringLiteral("read"), QStringLiteral("VT-0101-21"), QStringLiteral("VT-0202-25"),
                                    QStringLiteral("VT-0303-67"), QStringLiteral("--json"), QStringLiteral("--link-ok")});
    QVERIFY2(run.status == 2, qPrintable(Report(run)));
    CompareChips(run, {{"VT-0101 21", 2, "ERROR"}, {"VT-0202 25", 2, "the port was lost"}, {"VT-0303 67", 2, "the port was lost"}});
  }

  // A command that fails before any chip is read gives one object with the
  // reason and the status it ends with.
  void aFailedCommandGivesItsJsonObject_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("damagedCodes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("perChip");
    QTest::newRow("unknown chip") << QStringList{QStringLiteral("read"), QStringLiteral("NO-SUCH 1"), QStringLiteral("--link-ok")}
                                  << false << 3 << QStringLiteral("no chip 'NO-SUCH 1'") << false;
    QTest::newRow("refused link") << QStringList{QStringLiteral("read"), QStringLiteral("VT-0202 25")} << false << 3
                                  << QStringLiteral("voltage link") << true;
    QTest::newRow("port that does not open")
        << QStringList{QStringLiteral("--port"), QStringLiteral("/dev/nonexist"), QStringLiteral("read"),
                       QStringLiteral("VT-0202 25"), QStringLiteral("--link-ok")}
        << false << 2 << QStringLiteral("/dev/nonexist") << false;
    QTest::newRow("damaged codes file") << QStringList{QStringLiteral("read"), QStringLiteral("VT-0202 25"), QStringLiteral("--link-ok")}
                                        << true << 3 << QString() << true;
    QTest::newRow("mistake") << QStringList{QStringLiteral("read"), QStringLiteral("--times"), QStringLiteral("2")} << false << 3
                             << QStringLiteral("--times takes 1 or 3") << false;
  }
  void aFailedCommandGivesItsJsonObject() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, damagedCodes);
    QFETCH(int, status);
    QFETCH(QString, error);
    QFETCH(bool, perChip);
    gui_test::ProgramFolder folder;
    InstallCli(folder);
    if (damagedCodes) {
      QFile codes(folder.FilePath(QStringLiteral("OCM.dat")));
      QVERIFY(codes.open(QIODevice::WriteOnly | QIODevice::Truncate));
      codes.write("\x01\x02 not a codes file \xFF\xFE");
    }
    auto board = StartBoard(folder, 1, e2e_test::DemoBoardOptions());
    const Run run = RunCli(folder, arguments << QStringLiteral("--json"));
    QVERIFY2(run.status == status, qPrintable(Report(run)));
    const QList<QJsonObject> objects = JsonLines(run);
    QCOMPARE(objects.size(), 1);
    QCOMPARE(objects[0][QStringLiteral("status")].toInt(), status);
    QCOMPARE(objects[0].contains(QStringLiteral("chip")), perChip);
    QVERIFY2(!objects[0][QStringLiteral("error")].toString().isEmpty(), qPrintable(Report(run)));
    QVERIFY2(objects[0][QStringLiteral("error")].toString().contains(error), qPrintable(Report(run)));
    // A device given with --port is named as itself, and no button of the window.
    QVERIFY2(!run.err.contains(QStringLiteral("COM1 is /dev/nonexist")) && !run.err.contains(QLatin1Char('[')),
             qPrintable(Report(run)));
  }

  // A name beyond ASCII comes back as given, in the JSON, the summary and
  // the log's lines.
  void aNonAsciiFileNameKeepsItsBytes() {
    gui_test::ProgramFolder folder;
    auto board = StartBoard(folder, 1, e2e_test::DemoBoardOptions());
    const QString name = QStringLiteral("\u00DCn\u00EF \u20AC.bin");
    for (const bool json : {true, false}) {
      QStringList arguments{QStringLiteral("read"), QStringLiteral("VT-0101 21"), QStringLiteral("-o"), name,
                            QStringLiteral("--link-ok")};
      if (json) arguments << QStringLiteral("--json");
      const Run run = RunCli(folder, arguments);
      QVERIFY2(run.status == 0, qPrintable(Report(run)));
      if (json) {
        const QList<QJsonObject> objects = JsonLines(run);
        QCOMPARE(objects.size(), 1);
        QCOMPARE(objects[0][QStringLiteral("file")].toString(), name);
      } else {
        QVERIFY2(run.out.contains(QStringLiteral(", written to ") + name + QLatin1Char('\n')), qPrintable(Report(run)));
        QVERIFY2(run.out.contains(QStringLiteral("Last read exported as ") + name + QLatin1Char('\n')), qPrintable(Report(run)));
      }
      QCOMPARE(QFileInfo(folder.FilePath(name)).size(), 2048);
    }
  }

  // -o that cannot be written is refused before the board is asked anything,
  // naming the file and the system's reason.
  void anUnwritableOutputIsRefusedBeforeTheRead_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << QStringLiteral("no such folder/x.bin") << QStringLiteral("No such file or directory");
    QTest::newRow("a folder in its place") << QStringLiteral("folder.bin") << QStringLiteral("Is a directory");
    QTest::newRow("a device") << QStringLiteral("full.bin") << QStringLiteral("not a plain file");
  }
  void anUnwritableOutputIsRefusedBeforeTheRead() {
    QFETCH(QString, output);
    QFETCH(QString, reason);
    gui_test::ProgramFolder folder;
    QVERIFY(QDir(folder.Path()).mkdir(QStringLiteral("folder.bin")));
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), folder.FilePath(QStringLiteral("full.bin"))));
    auto board = StartBoard(folder, 1, e2e_test::DemoBoardOptions());
    const Run run = RunCli(folder, {QStringLiteral("read"), QStringLiteral("VT-0101 21"), QStringLiteral("-o"), output,
                                    QStringLiteral("--link-ok")});
    QVERIFY2(run.status == 3, qPrintable(Report(run)));
    QVERIFY2(run.err.contains(output + QStringLiteral(" cannot be written: ") + reason), qPrintable(Report(run)));
    QCOMPARE(e2e_test::ReceivedBytes(folder), QStringList());
  }

  // The disk fills up during the read: the words are not written, and the
  // tool says where and why and ends with 3. The disk is a small tmpfs,
  // mounted where only this run sees it.
  void anExportToAFullDiskSaysWhy() {
    gui_test::ProgramFolder folder;
    const QString program = InstallCli(folder);
    QVERIFY(QDir(folder.Path()).mkdir(QStringLiteral("disk")));
    auto board = StartBoard(folder, 1, e2e_test::DemoBoardOptions());
    // Every path is the test's own temporary folder: no quote inside.
    const QString disk = folder.FilePath(QStringLiteral("disk"));
    const QString script = QStringLiteral("mount -t tmpfs -o size=64k vantrel-full %1 || exit 99; "
                                          "dd if=/dev/zero of=%1/filler bs=4096 2>/dev/null; "
                                          "exec '%2' read 'VT-0101 21' -o %1/x.bin --link-ok --json")
                               .arg(disk, program);
    const Run run = e2e_test::RunIn(folder, QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("sh"),
                                                                       QStringLiteral("-c"), script});
    if (run.status == 99 || run.status == -1) QSKIP("no small file system can be mounted here");
    QVERIFY2(run.status == 3, qPrintable(Report(run)));
    QVERIFY2(run.err.contains(QStringLiteral("not written to ") + disk + QStringLiteral("/x.bin: No space left on device")),
             qPrintable(Report(run)));
    const QList<QJsonObject> objects = JsonLines(run);
    QCOMPARE(objects.size(), 1);
    QCOMPARE(objects[0][QStringLiteral("status")].toInt(), 3);
    QVERIFY(objects[0][QStringLiteral("file")].isNull());
    QVERIFY(objects[0][QStringLiteral("error")].toString().contains(QStringLiteral("No space left on device")));
  }

  // A comparison file that cannot be written (a folder in its place): --keep
  // and import end with 3, naming the file and the reason.
  void aComparisonFileThatCannotBeWrittenEndsWithThree() {
    gui_test::ProgramFolder folder;
    InstallCli(folder);
    QVERIFY(QDir(folder.Path()).mkdir(QStringLiteral("VT-0202-25.hfl")));
    auto board = StartBoard(folder, 1, e2e_test::DemoBoardOptions());
    const QString because = QStringLiteral("VT-0202-25.hfl: Is a directory");
    const Run keep = RunCli(folder, {QStringLiteral("read"), QStringLiteral("VT-0202 25"), QStringLiteral("--keep"),
                                     QStringLiteral("--json"), QStringLiteral("--link-ok")});
    QVERIFY2(keep.status == 3, qPrintable(Report(keep)));
    QVERIFY2(keep.err.contains(QStringLiteral("not kept as comparison data in ")) && keep.err.contains(because),
             qPrintable(Report(keep)));
    CompareChips(keep, {{"VT-0202 25", 3, "not kept as comparison data"}});

    const Run import = RunCli(folder, {QStringLiteral("import"), QStringLiteral("VT-0202 25"),
                                       QStringLiteral(VANTREL_SOURCE_DIR "/data/demo_board/VT-0202-25.rom.txt")});
    QVERIFY2(import.status == 3, qPrintable(Report(import)));
    QVERIFY2(import.err.contains(QStringLiteral("nothing imported: ")) &&
                 import.err.contains(QStringLiteral("VT-0202-25.hfl cannot be written: Is a directory")),
             qPrintable(Report(import)));
  }
};

}  // namespace vantrel

VANTREL_GUI_TEST_MAIN(vantrel::CliReportTest)
#include "cli_report_test.moc"
