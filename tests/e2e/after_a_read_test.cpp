// After a read, from the keyboard, with the real serial port against the
// board simulator's demo Spice chip with a flaky word, as the README tells
// it: two reads, then Compare Reads finds the flipped bits, Check ROM
// Checksum finds the block that holds them, Identify Chip names the closest
// comparison data, and the export and the saved log land in files; then Read
// ROM three times outvotes the flipped word, and its majority is sound and
// matches the chip's comparison data. Import Comparison Data gives a chip
// with none the words of an object file, and a read then marks every word
// OK. The simulator reports no byte it did not expect.

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cctype>

#include "../support/own_words.h"
#include "e2e_support.h"
#include "platform/qt/qt_file_dialogs.h"
#include "readout/read_compare.h"
#include "readout/rom_checksum.h"
#include "readout/word_export.h"
#include "readout/word_text.h"

namespace vantrel {
namespace {

using gui_test::Control;
using gui_test::ProgramFolder;
using gui_test::ScriptedBoxes;
using gui_test::ScriptedFileChoices;
using gui_test::StartForm2;
using namespace e2e_test;

constexpr int kPatienceMs = 20000;
// The README's chip: ROM name SP-0001, model 33C, 800 hex words (two checksum
// blocks) at 0, in a program folder with the demo catalogue.
constexpr const char* kChip = "SP-0001~33C~0~800~0~0~0~0~0~0~e2e~0~0~0~";

constexpr const char* kImportChip = "IM-0001~25~400~400~0~0~0~0~0~0~e2e~0~0~0~";


void WriteFile(const ProgramFolder& folder, const QString& name, const std::string& bytes) {
  QFile file(folder.FilePath(name));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

class AfterAReadTest : public QObject {
  Q_OBJECT

 private slots:
  void theReadmeExampleOfAFlakyChip() {
    ProgramFolder folder;
    AddDemoCatalogue(folder);
    folder.AddDefinition(kChip);
    auto board = StartBoard(folder, 1, {"--demo-spice", "0", "--flaky", "1F:41"});
    ScriptedBoxes boxes;
    ScriptedFileChoices dialogs;
    auto form = StartForm2(folder);
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, "Query: PC Connect... >OK") && form->Cycle().IsIdle(); },
                            kPatienceMs));
    QVERIFY(SelectChip(*form, "SP-0001 33C"));
    form->IgnoreVoltageQuestion(true);
    auto* memo = Control<QPlainTextEdit>(*form, "rzMemo");
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(HasLine(*form, "Compare Reads needs a read first: press Read ROM"));

    // The first read is kept as the chip's comparison data.
    MessageScript::Expect(BoxKind::YesNo, true);  // no comparison data: go on
    MessageScript::Expect(BoxKind::YesNo, true);  // keep this read
    QTest::mousePress(Control<QPushButton>(*form, "RRbutt"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, "Updating comparion file... >OK"); }, kPatienceMs));
    QVERIFY(form->Readout().Actions().compareReads->isEnabled());
    const std::vector<std::uint16_t> first = form->Readout().Reads().Last()->words;
    QCOMPARE(first.size(), std::size_t{0x800});

    QTest::mousePress(Control<QPushButton>(*form, "RRbutt"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return CountLines(form->Log().Lines(), "Success!") == 2 && form->Cycle().IsIdle(); },
                            kPatienceMs));
    QVERIFY(QTest::qWaitFor([&] { return form->Readout().Actions().compareReads->isEnabled(); }, kPatienceMs));
    const std::vector<std::uint16_t> second = form->Readout().Reads().Last()->words;

    const int before = form->Log().LineCount();
    QTest::keyClick(memo, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(memo, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    const std::vector<std::string> all = form->Log().Lines();
    const std::vector<std::string> added(all.begin() + before, all.end());
    char differs[64];
    std::snprintf(differs, sizeof differs, "001F  %03X  %03X  bits 6 0", first[0x1F], second[0x1F]);
    const bool bit6WasSet = first[0x1F] & 0x40, bit0WasSet = first[0x1F] & 1;
    const std::vector<std::string> expected = {
        "",
        "Compare last two reads of SP-0001 33C: 1 of 2048 words differ",
        differs,
        "Against the comparison data: 1 of 2048 words differ",
        "  at 001F",
        std::string("bit 6: ") + (bit6WasSet ? "1->0 1, 0->1 0" : "1->0 0, 0->1 1"),
        std::string("bit 0: ") + (bit0WasSet ? "1->0 1, 0->1 0" : "1->0 0, 0->1 1"),
        "",
        "ROM checksum of SP-0001 33C, words 0000-03FF: 014 FAIL (a sound Spice ROM gives 078)",
        "ROM checksum of SP-0001 33C, words 0400-07FF: 078 OK",
        "",
    };
    QCOMPARE(added, expected);

    // The chip's own comparison data comes closest.
    QTest::keyClick(memo, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    const std::vector<std::string> now = form->Log().Lines();
    const std::vector<std::string> identified(now.begin() + before + static_cast<long>(added.size()), now.end());
    QCOMPARE(identified.size(), std::size_t{4});  // the demo chips differ in far more than one word in eight
    QCOMPARE(identified.at(1), std::string("Identify: no comparison data matches the last read word for word"));
    QCOMPARE(identified.at(2), std::string("closest: SP-0001 33C, 1 of 2048 words differ"));

    // The first read, unflipped, is sound in both blocks.
    std::vector<std::uint16_t> restored = second;
    restored[0x1F] ^= 0x41;
    QCOMPARE(restored, first);
    QCOMPARE(RomChecksum(std::span(first).first(1024)), kSoundBlockChecksum);

    // Export for a simulator and save the log, from the keyboard.
    FileDialogScript::ExpectFile(folder.FilePath(QStringLiteral("read.obj")).toStdString());
    QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    FileDialogScript::ExpectFile(folder.FilePath(QStringLiteral("read.txt")).toStdString());
    QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
    QFile obj(folder.FilePath(QStringLiteral("read.obj")));
    QVERIFY(obj.open(QIODevice::ReadOnly));
    const QList<QByteArray> objLines = obj.readAll().split('\n');
    QVERIFY(objLines.at(0).startsWith("# SP-0001 33C, model 33C, read "));
    QVERIFY(objLines.at(0).endsWith(", 2048 words, SHA-256 " + QByteArray::fromStdString(WordsSha256(second))));
    QCOMPARE(objLines.at(1 + 0x1F), QByteArray("0037:") + QByteArray::number(second[0x1F], 8).rightJustified(4, '0'));
    QFile log(folder.FilePath(QStringLiteral("read.txt")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // Every line but the one that says where the log went.
    QCOMPARE(log.readAll().count('\n'), static_cast<qsizetype>(form->Log().LineCount() - 1));
    QCOMPARE(form->Log().LastLine(), "Log saved as " + folder.FilePath(QStringLiteral("read.txt")).toStdString());
    QVERIFY(HasLine(*form, "Last read exported as " + folder.FilePath(QStringLiteral("read.obj")).toStdString()));

    // Reads three, four and five of the board; the fourth is flipped.
    QTest::keyClick(memo, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, "Majority of 3 reads: 1 unstable word") && form->Cycle().IsIdle(); },
                            kPatienceMs));
    char unstable[64];
    std::snprintf(unstable, sizeof unstable, "001F  %03X  %03X  %03X  bits 6 0", first[0x1F], second[0x1F], first[0x1F]);
    QVERIFY(HasLine(*form, unstable));
    QCOMPARE(CountLines(form->Log().Lines(), "Success!"), 5);
    QCOMPARE(form->Readout().Reads().Last()->words, first);
    const int afterSeries = form->Log().LineCount();
    QTest::keyClick(memo, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(memo, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    const std::vector<std::string> last = form->Log().Lines();
    const std::vector<std::string> end(last.begin() + afterSeries, last.end());
    QCOMPARE(end, (std::vector<std::string>{"ROM checksum of SP-0001 33C, words 0000-03FF: 078 OK",
                                            "ROM checksum of SP-0001 33C, words 0400-07FF: 078 OK", "", "",
                                            "Identify: the last read matches SP-0001 33C (SP-0001-33C.hfl)", ""}));

    QVERIFY2(dialogs.AllAsExpected(), qPrintable(dialogs.Report()));
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QCOMPARE(board->Stop(), 0);
  }

  void importedDataMarksEveryWordOfTheReadOk() {
    const std::vector<std::uint16_t> words = OwnWords(2027);
    ProgramFolder folder;
    AddDemoCatalogue(folder);
    folder.AddDefinition(kImportChip);
    // The chip's words: a text of hex words for the simulator, an object file
    // (with a bank prefix and a comment, as simulators keep them) to import.
    std::string chipText;
    std::string obj = "# IM-0001, our own words\n";
    for (std::size_t i = 0; i < words.size(); ++i) {
      chipText += WordText(words[i]) + "\n";
      char line[32];
      std::snprintf(line, sizeof line, "[01]%04o:%04o\n", static_cast<unsigned>(0x400 + i), words[i]);
      obj += line;
    }
    WriteFile(folder, QStringLiteral("chip.txt"), chipText);
    WriteFile(folder, QStringLiteral("im-0001.obj"), obj);
    auto board = StartBoard(folder, 1, {"--rom", "400=" + folder.FilePath(QStringLiteral("chip.txt")).toStdString()});
    ScriptedBoxes boxes;
    ScriptedFileChoices dialogs;
    auto form = StartForm2(folder);
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, "Query: PC Connect... >OK") && form->Cycle().IsIdle(); },
                            kPatienceMs));
    QVERIFY(SelectChip(*form, "IM-0001 25"));
    form->IgnoreVoltageQuestion(true);
    auto* fileFlag = Control<QLabel>(*form, "panel7");
    QCOMPARE(fileFlag->text(), QStringLiteral("File=N"));
    auto* memo = Control<QPlainTextEdit>(*form, "rzMemo");
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    memo->setFocus();

    FileDialogScript::ExpectFile(folder.FilePath(QStringLiteral("im-0001.obj")).toStdString());
    QTest::keyClick(memo, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(HasLine(*form, "Imported 1024 words 0400-07FF (bank 0) from im-0001.obj into IM-0001-25.hfl"));
    QCOMPARE(fileFlag->text(), QStringLiteral("File=Y"));
    QCOMPARE(FileDialogScript::Shown().back().fileName,
             (folder.FilePath(QStringLiteral("*.obj"))).toStdString());

    // No question about missing comparison data: the read compares at once.
    const int before = form->Log().LineCount();
    QTest::mousePress(Control<QPushButton>(*form, "RRbutt"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, "Success!") && form->Cycle().IsIdle(); }, kPatienceMs));
    const std::vector<std::string> all = form->Log().Lines();
    int ok = 0;
    int fail = 0;
    for (auto line = all.begin() + before; line != all.end(); ++line) {
      // A word's line: its address, a blank, its word, its instruction and the mark.
      const bool wordLine = line->size() > 9 && (*line)[4] == ' ' && line->find(" words, ") == std::string::npos &&
                            std::all_of(line->begin(), line->begin() + 4, [](char c) { return std::isxdigit(c) != 0; });
      if (wordLine && line->ends_with("OK")) ++ok;
      if (wordLine && line->find("Fail") != std::string::npos) ++fail;
    }
    QCOMPARE(fail, 0);
    QVERIFY(HasLine(*form, "1024 words, 0 Fail"));
    QCOMPARE(ok, 1024);
    QCOMPARE(form->Readout().Reads().Last()->words, words);

    QVERIFY2(dialogs.AllAsExpected(), qPrintable(dialogs.Report()));
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QCOMPARE(board->Stop(), 0);
  }
};

}  // namespace
}  // namespace vantrel

VANTREL_GUI_TEST_MAIN(vantrel::AfterAReadTest)
#include "after_a_read_test.moc"
