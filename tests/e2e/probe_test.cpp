// Probe Socket against the board simulator, through the real serial port:
// two chips placed in two banks, served from files as Export writes them,
// are both named by the tool and by the window, and the chips the catalogue
// lacks are added with their words as comparison data. Words and table of our
// own making; the simulator reports no byte it did not expect.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include "../support/own_words.h"
#include "cli_process.h"
#include "e2e_support.h"
#include "platform/sha256.h"
#include "readout/word_export.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

using e2e_test::Report;
using e2e_test::Run;
using e2e_test::RunTool;
using gui_test::ProgramFolder;

constexpr int kPatienceMs = 30000;

std::vector<std::uint16_t> RomWords() { return OwnWords(25, 0x400); }
std::vector<std::uint16_t> BlockWords() { return OwnWords(34, 0x400); }

void WriteFile(const ProgramFolder& folder, const QString& name, const std::string& bytes) {
  QFile file(folder.FilePath(name));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The table knows a ROM of no banks at 0400 and a 34C block without a part
// number at 0800 of bank 1; the simulator holds both, from a .bin and a .hex.
e2e_test::CheckedBoard PrepareFolder(const ProgramFolder& folder, bool paced = false) {
  QFile::copy(QStringLiteral(VANTREL_CODES_FILE), folder.FilePath(QStringLiteral("OCM.dat")));
  WriteFile(folder, QStringLiteral("known_chips.txt"),
            "25  1818-0154 ROM     400 400 - - - " + WordsSha256(RomWords()) + " dump+source\n"
            "34C -         ROM/RAM 800 400 1 - - " + WordsSha256(BlockWords()) + " source\n");
  FinishedRead rom;
  rom.chip.iRomStart = 0x400;
  rom.words = RomWords();
  WriteFile(folder, QStringLiteral("rom.bin"), BinBytes(rom));
  FinishedRead block;
  block.chip.iRomStart = 0x10800;
  block.words = BlockWords();
  WriteFile(folder, QStringLiteral("block.hex"), ExportBytes(block, ExportFormat::Hex));
  const std::string path = folder.Path().toStdString() + "/";
  // A chip of no banks answers alike in both.
  std::vector<std::string> options = {"--rom", "400=" + path + "rom.bin", "--rom", "10400=" + path + "rom.bin",
                                      "--rom", "10800=" + path + "block.hex"};
  if (paced) options.push_back("--pace");
  return e2e_test::StartBoard(folder, 1, options);
}

std::vector<std::string> HflWords(const ProgramFolder& folder, const char* name) {
  TextList lines;
  LoadBinaryFile(folder.FilePath(QString::fromLatin1(name)).toStdString(), lines);
  return lines;
}

class ProbeTest : public QObject {
  Q_OBJECT

 private slots:
  void theToolNamesBothChipsAndAddsThem() {
    ProgramFolder folder;
    auto board = PrepareFolder(folder);
    const Run run = RunTool(folder, {QStringLiteral("probe"), QStringLiteral("--link-ok")});
    QVERIFY2(run.status == 0, qPrintable(Report(run)));
    QVERIFY2(run.out.contains(QStringLiteral("Probe: banks 0 and 1, 0400-07FF: 1818-0154 (25), its public image")),
             qPrintable(Report(run)));
    QVERIFY(run.out.contains(QStringLiteral(
        "Probe: bank 1, 0800-0BFF: the 34C ROM/RAM block 0800-0BFF, bank 1, its public image")));
    QVERIFY(run.err.contains(QStringLiteral("--add")));
    QVERIFY(!QFile::exists(folder.FilePath(QStringLiteral("1818-0154-25.rdf"))));

    const Run added = RunTool(folder, {QStringLiteral("probe"), QStringLiteral("--link-ok"), QStringLiteral("--add"),
                                       QStringLiteral("--json")});
    QVERIFY2(added.status == 0, qPrintable(Report(added)));
    const QJsonObject object = QJsonDocument::fromJson(added.out.trimmed().toUtf8()).object();
    QCOMPARE(object[QStringLiteral("missing")].toInt(), 2);
    QCOMPARE(object[QStringLiteral("added")].toInt(), 2);
    const QJsonArray blocks = object[QStringLiteral("blocks")].toArray();
    QCOMPARE(blocks.size(), 5);  // four blocks of both banks, one of bank 1 that differs
    QCOMPARE(blocks[1].toObject()[QStringLiteral("bank")].toString(), QStringLiteral("both"));
    QCOMPARE(blocks[1].toObject()[QStringLiteral("content")].toString(), QStringLiteral("known"));
    QCOMPARE(blocks[0].toObject()[QStringLiteral("value")].toString(), QStringLiteral("3FF"));
    TextList rom;
    for (const std::uint16_t word : RomWords()) rom.push_back(QString::number(word, 16).toUpper().rightJustified(3, QLatin1Char('0')).toStdString());
    QCOMPARE(HflWords(folder, "1818-0154-25.hfl"), rom);
    QCOMPARE(HflWords(folder, "34C-0800-1-34C.hfl").size(), std::size_t{0x400});

    // Added, they read as the chips they are: the comparison data marks every word OK.
    const Run read = RunTool(folder, {QStringLiteral("read"), QStringLiteral("34C-0800-1"), QStringLiteral("--quiet"),
                                      QStringLiteral("--link-ok")});
    QVERIFY2(read.status == 0 && read.out.startsWith(QStringLiteral("34C-0800-1 34C: OK, 1024 words")),
             qPrintable(Report(read)));
    QCOMPARE(board->Stop(), 0);
  }

  void knownListsTheTable() {
    ProgramFolder folder;
    QFile::copy(QStringLiteral(VANTREL_KNOWN_CHIPS_FILE), folder.FilePath(QStringLiteral("known_chips.txt")));
    const Run all = RunTool(folder, {QStringLiteral("known")});
    QVERIFY2(all.status == 0, qPrintable(Report(all)));
    QVERIFY(all.out.startsWith(QStringLiteral("Model Part        Kind")));
    const Run spice = RunTool(folder, {QStringLiteral("known"), QStringLiteral("34C")});
    QVERIFY2(spice.status == 0, qPrintable(Report(spice)));
    QVERIFY2(spice.out.contains(QStringLiteral("34C   34C-0800-1  ROM/RAM")), qPrintable(Report(spice)));
    for (const QString& line : spice.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1)) {
      QVERIFY2(line.startsWith(QStringLiteral("34C ")), qPrintable(line));
    }
    const Run none = RunTool(folder, {QStringLiteral("known"), QStringLiteral("95C")});
    QCOMPARE(none.status, 3);
  }

  void theWindowNamesBothChipsAndOffersThem() {
    ProgramFolder folder;
    auto board = PrepareFolder(folder);
    gui_test::ScriptedBoxes boxes;
    auto form = gui_test::StartForm2(folder);
    QVERIFY(QTest::qWaitFor([&] { return e2e_test::HasLine(*form, "Query: PC Connect... >OK") && form->Cycle().IsIdle(); },
                            kPatienceMs));
    form->IgnoreVoltageQuestion(true);
    MessageScript::Expect(BoxKind::YesNo, true);  // add the chips found
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QTest::qWaitFor([&] { return e2e_test::HasLine(*form, "The socket holds 1818-0154 (25) at 0400-07FF, its "
                                                                 "public image; the 34C ROM/RAM block 0800-0BFF, bank 1 "
                                                                 "at 0800-0BFF, bank 1, its public image") &&
                                         form->Cycle().IsIdle(); },
                            kPatienceMs));
    QTRY_VERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QVERIFY(MessageScript::Shown().back().text.find("1818-0154 25\r34C-0800-1 34C\r") != std::string::npos);
    QTRY_VERIFY(QFile::exists(folder.FilePath(QStringLiteral("34C-0800-1-34C.hfl"))));
    QVERIFY(QFile::exists(folder.FilePath(QStringLiteral("1818-0154-25.rdf"))));
    // The probe is the last read: Export takes bank 0.
    QCOMPARE(form->Readout().Reads().Last()->words.size(), std::size_t{0x1000});
    QCOMPARE(board->Stop(), 0);
  }

  // Ctrl+C while bank 1 streams: the board is stopped, status 130, no report.
  void theToolStopsWhenToldInBankOne() {
    ProgramFolder folder;
    auto board = PrepareFolder(folder, true);
    e2e_test::CliProcess tool(e2e_test::InstallTool(folder), {QStringLiteral("probe"), QStringLiteral("--link-ok")},
                              folder.Path());
    // Bank 1's read has begun once a command byte follows the first stop.
    QVERIFY(QTest::qWaitFor([&] {
      const QStringList bytes = e2e_test::ReceivedBytes(folder);
      const qsizetype stop = bytes.indexOf(QStringLiteral("04"));
      return stop >= 0 && bytes.indexOf(QStringLiteral("02"), stop) > stop;
    }, kPatienceMs));
    tool.Type("\x03");
    QVERIFY2(tool.WaitForExit() == 130, qPrintable(tool.Report()));
    QVERIFY2(!tool.Report().contains(QStringLiteral("The socket holds")), qPrintable(tool.Report()));
    QCOMPARE(board->Stop(), 0);
  }

  // Stop while bank 1 streams, at the line's own pace: the probe ends with a
  // line saying so, no report and no question.
  void stopInBankOneEndsTheProbeCleanly() {
    ProgramFolder folder;
    auto board = PrepareFolder(folder, true);
    gui_test::ScriptedBoxes boxes;
    auto form = gui_test::StartForm2(folder);
    QVERIFY(QTest::qWaitFor([&] { return e2e_test::HasLine(*form, "Query: PC Connect... >OK") && form->Cycle().IsIdle(); },
                            kPatienceMs));
    form->IgnoreVoltageQuestion(true);
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QTest::qWaitFor([&] { return e2e_test::HasLine(*form, "Probe Socket: bank 1, 0000-0FFF"); }, kPatienceMs));
    QTest::mouseClick(gui_test::Control<QPushButton>(*form, "stopButt"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return e2e_test::HasLine(*form, "Probe Socket: the read of bank 1 did not succeed, "
                                                                 "no report") &&
                                         form->Cycle().IsIdle(); },
                            kPatienceMs));
    QVERIFY(!e2e_test::HasLine(*form, "Probe: banks 0 and 1, 0400-07FF: 1818-0154 (25), its public image"));
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QCOMPARE(board->Stop(), 0);
  }
};

}  // namespace
}  // namespace vantrel

VANTREL_GUI_TEST_MAIN(vantrel::ProbeTest)
#include "probe_test.moc"
