// The tool's verdict on a read, its status and its JSON, on the board
// simulator: a chip without comparison data judged by the public image the
// known chips table names (words and table of our own making), an empty
// socket, and words that differ, which neither --keep nor import make a
// reference without --force.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "../support/own_words.h"
#include "cli_process.h"
#include "e2e_support.h"
#include "platform/sha256.h"
#include "readout/rom_checksum.h"
#include "readout/word_export.h"

namespace vantrel {
namespace {

using e2e_test::Report;
using e2e_test::Run;
using e2e_test::RunTool;

// The image Bench hashes for known_chips.txt. The tests put it, or a copy with one word changed,
// onto the board.
std::vector<std::uint16_t> ChipWords() { return OwnWords(25, 0x400); }

void WriteFile(const gui_test::ProgramFolder& folder, const QString& name, const std::string& bytes) {
  QFile file(folder.FilePath(name));
  // QVERIFY inside a void helper returns from the helper only. The failure is recorded, but the
  // calling slot goes on.
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string WordLines(const std::vector<std::uint16_t>& words) {
  std::string lines;
  for (const std::uint16_t word : words) lines += QString::number(word, 16).toStdString() + "\n";
  return lines;
}

// A folder that knows 1818-0154 (25) at 0400 with the image of ChipWords,
// and a definition of it and of a chip at 0800; the board holds `held` at 0400.
struct Bench {
  // The codes file and the two definitions are put in place first, and the simulator is started
  // last, once every file it loads exists.
  explicit Bench(const std::vector<std::uint16_t>& held, std::vector<std::string> extra = {}) {
    QFile::copy(QStringLiteral(VANTREL_CODES_FILE), folder.FilePath(QStringLiteral("OCM.dat")));
    WriteFile(folder, QStringLiteral("known_chips.txt"),
              "25 1818-0154 ROM 400 400 - - - " + WordsSha256(ChipWords()) + " dump+source\n");
    WriteFile(folder, QStringLiteral("chip.txt"), WordLines(held));
    folder.AddDefinition("1818-0154~25~400~400~0~0~-1~0~230~0~known chip~0~0~0~");
    folder.AddDefinition("VT-0808~25~800~400~0~0~-1~0~230~0~empty socket~0~0~0~");
    // The --rom option goes before the caller's extra options.
    extra.insert(extra.begin(), {"--rom", "400=" + folder.FilePath(QStringLiteral("chip.txt")).toStdString()});
    board = e2e_test::StartBoard(folder, 1, extra);
  }
  // The arguments are taken by value, so --link-ok can be appended to every run.
  Run Tool(QStringList arguments) {
    arguments << QStringLiteral("--link-ok");
    return RunTool(folder, arguments);
  }
  QJsonObject Json(const Run& run) {
    // trimmed drops the final newline. Output that is not JSON gives an empty object, so each
    // field then reads as null and the checks fail.
    return QJsonDocument::fromJson(run.out.trimmed().toUtf8()).object();
  }

  gui_test::ProgramFolder folder;
  e2e_test::CheckedBoard board;
};

// Each slot ends by checking that board->Stop() returns 0.
class CliVerdictTest : public QObject {
  Q_OBJECT

 private slots:
  // A chip that starts inside its block, kept as comparison data, is marked
  // against it word for word when read again.
  void aKeptChipInsideItsBlockMatchesItsNextRead() {
    gui_test::ProgramFolder folder;
    QFile::copy(QStringLiteral(VANTREL_CODES_FILE), folder.FilePath(QStringLiteral("OCM.dat")));
    WriteFile(folder, QStringLiteral("half.txt"), WordLines(OwnWords(21, 0x200)));
    folder.AddDefinition("VT-0200~21~200~200~0~0~-1~0~230~0~~0~0~0~");
    // The board holds half.txt at 200, the start of VT-0200's definition.
    auto board = e2e_test::StartBoard(folder, 1, {"--rom", "200=" + folder.FilePath(QStringLiteral("half.txt")).toStdString()});
    const Run kept = RunTool(folder, {QStringLiteral("read"), QStringLiteral("VT-0200"), QStringLiteral("--keep"),
                                      QStringLiteral("--quiet"), QStringLiteral("--link-ok")});
    QVERIFY2(kept.status == 0, qPrintable(Report(kept)));
    const Run again = RunTool(folder, {QStringLiteral("read"), QStringLiteral("VT-0200"), QStringLiteral("--quiet"),
                                       QStringLiteral("--link-ok")});
    // 512 words is 0x200, the image written to half.txt.
    QVERIFY2(again.status == 0 && again.out.startsWith(QStringLiteral("VT-0200 21: OK, 512 words")), qPrintable(Report(again)));
    QCOMPARE(board->Stop(), 0);
  }

  // A Spice block that leaves 078 passes; one word off fails.
  void checksumReadsTheChipAndChecksIt() {
    gui_test::ProgramFolder folder;
    QFile::copy(QStringLiteral(VANTREL_CODES_FILE), folder.FilePath(QStringLiteral("OCM.dat")));
    std::vector<std::uint16_t> sound = OwnWords(34, 0x3FF);
    // SolveLastWord supplies the word that completes the 0x3FF words, so the block passes the
    // checksum.
    sound.push_back(*SolveLastWord(sound));
    std::vector<std::uint16_t> broken = sound;
    // Flipping bit 0 of word 0x155 is enough to make the block at 800 fail.
    broken[0x155] ^= 0x001;
    WriteFile(folder, QStringLiteral("sound.txt"), WordLines(sound));
    WriteFile(folder, QStringLiteral("broken.txt"), WordLines(broken));
    folder.AddDefinition("VT-0400~34C~400~400~0~0~-1~0~230~0~~0~0~0~");
    folder.AddDefinition("VT-0800~34C~800~400~0~0~-1~0~230~0~~0~0~0~");
    const std::string path = folder.Path().toStdString() + "/";
    auto board = e2e_test::StartBoard(folder, 1, {"--rom", "400=" + path + "sound.txt", "--rom", "800=" + path + "broken.txt"});
    const Run good = RunTool(folder, {QStringLiteral("checksum"), QStringLiteral("VT-0400"), QStringLiteral("--link-ok")});
    QVERIFY2(good.status == 0, qPrintable(Report(good)));
    QVERIFY2(good.out.contains(QStringLiteral("ROM checksum of VT-0400 34C, words 0400-07FF: 078 OK")), qPrintable(Report(good)));
    const Run bad = RunTool(folder, {QStringLiteral("checksum"), QStringLiteral("VT-0800"), QStringLiteral("--link-ok")});
    QVERIFY2(bad.status == 1, qPrintable(Report(bad)));
    QVERIFY2(bad.out.contains(QStringLiteral("FAIL (a sound Spice ROM gives 078)")), qPrintable(Report(bad)));
    QCOMPARE(board->Stop(), 0);
  }

  // A bit that flips on every second read: the majority is the image, but
  // the chip is not good.
  void unstableWordsOfThreeReadsFail() {
    Bench bench(ChipWords(), {"--flaky", "613:4:2"});
    const Run run = bench.Tool({QStringLiteral("read"), QStringLiteral("1818-0154"), QStringLiteral("--times"),
                                QStringLiteral("3"), QStringLiteral("--json")});
    QVERIFY2(run.status == 1, qPrintable(Report(run)));
    const QJsonObject object = bench.Json(run);
    QCOMPARE(object[QStringLiteral("verdict")].toString(), QStringLiteral("fail"));
    // The unstable word is reported by its four-digit address, 0613, the one given to --flaky.
    QCOMPARE(object[QStringLiteral("unstableWords")].toArray(), (QJsonArray{QStringLiteral("0613")}));
    // The majority of the three reads still matches the public image, yet the verdict is fail.
    QCOMPARE(object[QStringLiteral("publicImages")].toArray()[0].toObject()[QStringLiteral("matches")].toBool(), true);
    QCOMPARE(bench.board->Stop(), 0);
  }

  void thePublicImageJudgesAChipWithoutComparisonData() {
    Bench bench(ChipWords());
    // Named by its ROM name alone: one definition has it.
    const Run good = bench.Tool({QStringLiteral("read"), QStringLiteral("1818-0154"), QStringLiteral("--json")});
    QVERIFY2(good.status == 0, qPrintable(Report(good)));
    const QJsonObject object = bench.Json(good);
    QCOMPARE(object[QStringLiteral("verdict")].toString(), QStringLiteral("ok"));
    QCOMPARE(object[QStringLiteral("reference")].toString(), QStringLiteral("public image"));
    // oneValue is null because the words are not all one value.
    QVERIFY(object[QStringLiteral("oneValue")].isNull());
    QCOMPARE(object[QStringLiteral("unstableWords")].toArray().size(), 0);
    const QJsonArray images = object[QStringLiteral("publicImages")].toArray();
    QCOMPARE(images.size(), 1);
    const QJsonObject image = images[0].toObject();
    QCOMPARE(image[QStringLiteral("part")].toString(), QStringLiteral("1818-0154"));
    QCOMPARE(image[QStringLiteral("model")].toString(), QStringLiteral("25"));
    QCOMPARE(image[QStringLiteral("range")].toString(), QStringLiteral("0400-07FF"));
    QCOMPARE(image[QStringLiteral("bank")].toInt(), 0);
    QCOMPARE(image[QStringLiteral("matches")].toBool(), true);

    // An empty socket reads one value: no chip passes so.
    const Run empty = bench.Tool({QStringLiteral("read"), QStringLiteral("VT-0808 25"), QStringLiteral("--json")});
    QVERIFY2(empty.status == 1, qPrintable(Report(empty)));
    // The empty socket at 0800 reads 3FF at every word. No known chip lies there, so the reference
    // is "none".
    QCOMPARE(bench.Json(empty)[QStringLiteral("oneValue")].toString(), QStringLiteral("3FF"));
    QCOMPARE(bench.Json(empty)[QStringLiteral("reference")].toString(), QStringLiteral("none"));
    QCOMPARE(bench.board->Stop(), 0);
  }

  void wordsThatDifferFailAndBecomeAReferenceOnlyByForce() {
    std::vector<std::uint16_t> faulty = ChipWords();
    // A single bit of the word at 0x213 is flipped, so the whole range 0400-07FF differs from the
    // public image.
    faulty[0x213] ^= 0x010;
    Bench bench(faulty);
    const Run quiet = bench.Tool({QStringLiteral("read"), QStringLiteral("1818-0154 25"), QStringLiteral("--quiet")});
    QVERIFY2(quiet.status == 1, qPrintable(Report(quiet)));
    QVERIFY2(quiet.out.startsWith(QStringLiteral(
                 "1818-0154 25: 0400-07FF differ from the public image of 1818-0154 (25), SHA-256 ")),
             qPrintable(Report(quiet)));

    const QString hfl = bench.folder.FilePath(QStringLiteral("1818-0154-25.hfl"));
    const Run keep = bench.Tool({QStringLiteral("read"), QStringLiteral("1818-0154 25"), QStringLiteral("--keep"),
                                 QStringLiteral("--json")});
    QVERIFY2(keep.status == 1, qPrintable(Report(keep)));
    QVERIFY2(keep.err.contains(QStringLiteral("give --force")), qPrintable(Report(keep)));
    // toBool(true) makes a missing "kept" read as true, so the check fails unless the JSON says
    // false.
    QCOMPARE(bench.Json(keep)[QStringLiteral("kept")].toBool(true), false);
    QVERIFY(!QFileInfo::exists(hfl));

    const Run forced = bench.Tool({QStringLiteral("read"), QStringLiteral("1818-0154 25"), QStringLiteral("--keep"),
                                   QStringLiteral("--force"), QStringLiteral("--quiet")});
    QVERIFY2(forced.status == 1, qPrintable(Report(forced)));  // kept, but the chip is still not its image
    QVERIFY(QFileInfo::exists(hfl));
    QVERIFY(QFile::remove(hfl));

    // The same words from a file: refused as 1818-0154's comparison data without --force.
    FinishedRead read;
    // Only the start address and the words are set, which is what BinBytes needs to write the .bin
    // form.
    read.chip.iRomStart = 0x400;
    read.words = faulty;
    WriteFile(bench.folder, QStringLiteral("faulty.bin"), BinBytes(read));
    const Run refused = bench.Tool({QStringLiteral("import"), QStringLiteral("1818-0154 25"), QStringLiteral("faulty.bin")});
    // Like --keep, import judges the words against the public image and refuses them without
    // --force.
    QVERIFY2(refused.status == 1, qPrintable(Report(refused)));
    QVERIFY2(refused.err.contains(QStringLiteral("differ from the public image of 1818-0154 (25)")), qPrintable(Report(refused)));
    QVERIFY(!QFileInfo::exists(hfl));
    const Run imported = bench.Tool({QStringLiteral("import"), QStringLiteral("1818-0154 25"), QStringLiteral("faulty.bin"),
                                     QStringLiteral("--force")});
    QVERIFY2(imported.status == 0, qPrintable(Report(imported)));
    QVERIFY(QFileInfo::exists(hfl));

    // With comparison data, its marks decide: the words are those of the file.
    const Run marked = bench.Tool({QStringLiteral("read"), QStringLiteral("1818-0154 25"), QStringLiteral("--json")});
    // With the forced file in place, the read is marked against the comparison file, and it passes
    // there even though it differs from the public image.
    QVERIFY2(marked.status == 0, qPrintable(Report(marked)));
    QCOMPARE(bench.Json(marked)[QStringLiteral("reference")].toString(), QStringLiteral("comparison file"));
    QCOMPARE(bench.board->Stop(), 0);
  }
};

}  // namespace
}  // namespace vantrel

VANTREL_GUI_TEST_MAIN(vantrel::CliVerdictTest)
#include "cli_verdict_test.moc"
