// The known chips against the board simulator, through the real serial port:
// a chip whose words are the public image the program's table names (words
// and table of our own making) is named after "Success!", after the verdict
// of Read ROM three times and by Identify Chip; a selected chip whose words
// differ from its public image is told so. The simulator reports no byte it
// did not expect.

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "../support/own_words.h"
#include "e2e_support.h"
#include "platform/sha256.h"

namespace vantrel {
namespace {

using gui_test::Control;
using gui_test::ProgramFolder;
using gui_test::ScriptedBoxes;
using gui_test::StartForm2;
using namespace e2e_test;

constexpr int kPatienceMs = 20000;
constexpr const char* kMatch = "Public image: 0400-07FF are the words of 1818-0154 (25)";
constexpr const char* kDiffer =
    "Public image: 0000-03FF differ from 1818-0153 (25): a faulty chip, a bad contact or another revision; read it "
    "again or compare with a comparison file";

std::vector<std::uint16_t> ChipWords() { return OwnWords(26, 0x400); }

void WriteText(const ProgramFolder& folder, const char* name, const std::string& text) {
  QFile file(folder.FilePath(QString::fromLatin1(name)));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text.data(), static_cast<qint64>(text.size()));
}

// The log's lines from `from` on.
std::vector<std::string> LinesFrom(TForm2& form, int from) {
  const std::vector<std::string> all = form.Log().Lines();
  return {all.begin() + from, all.end()};
}

class KnownChipsTest : public QObject {
  Q_OBJECT

 private slots:
  void readsAreJudgedAgainstThePublicImages() {
    ProgramFolder folder;
    QFile::copy(QStringLiteral(VANTREL_CODES_FILE), folder.FilePath(QStringLiteral("OCM.dat")));
    const std::vector<std::uint16_t> words = ChipWords();
    std::string wordLines;
    for (const std::uint16_t word : words) wordLines += QString::number(word, 16).toStdString() + "\n";
    WriteText(folder, "chip.txt", wordLines);
    WriteText(folder, "known_chips.txt",
              "25 1818-0153 ROM/anode 0   400 - - - " + std::string(64, 'a') + " dump\n"
              "25 1818-0154 ROM       400 400 - - - " + WordsSha256(words) + " dump+source\n");
    folder.AddDefinition("1818-0153~25~0~400~0~0~-1~0~230~0~known chip~0~0~-1~");
    folder.AddDefinition("1818-0154~25~400~400~0~0~-1~0~230~0~known chip~0~0~0~");
    auto board = StartBoard(folder, 1, {"--rom", "400=" + folder.FilePath(QStringLiteral("chip.txt")).toStdString()});
    ScriptedBoxes boxes;
    auto form = StartForm2(folder);
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, "Query: PC Connect... >OK") && form->Cycle().IsIdle(); },
                            kPatienceMs));
    form->IgnoreVoltageQuestion(true);
    auto* memo = Control<QPlainTextEdit>(*form, "rzMemo");
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    memo->setFocus();

    // The chip whose words are its public image.
    QVERIFY(SelectChip(*form, "1818-0154 25"));
    MessageScript::Expect(BoxKind::YesNo, true);   // no comparison data: go on
    MessageScript::Expect(BoxKind::YesNo, false);  // do not keep the read as such
    int from = form->Log().LineCount();
    QTest::mousePress(Control<QPushButton>(*form, "RRbutt"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, kMatch) && form->Cycle().IsIdle(); }, kPatienceMs));
    // The question at the end opens once the tick that ended the read has returned.
    QTRY_VERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    std::vector<std::string> read = LinesFrom(*form, from);
    const auto success = std::find(read.begin(), read.end(), "Success!");
    QVERIFY(success != read.end());
    QCOMPARE(std::vector<std::string>(success, read.end()), (std::vector<std::string>{"Success!", "", "1024 words, no comparison data to mark them OK or Fail", "", "", kMatch, ""}));

    from = form->Log().LineCount();
    QTest::keyClick(memo, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(LinesFrom(*form, from),
             (std::vector<std::string>{"", "Identify: there is no comparison data (.hfl file) in the program folder",
                                       "Identify: the last read is the public image of 1818-0154 (25)", ""}));

    // Read three times: each read, then the majority.
    MessageScript::Expect(BoxKind::YesNo, true);
    MessageScript::Expect(BoxKind::YesNo, false);
    from = form->Log().LineCount();
    QTest::keyClick(memo, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, "3 reads agree, SHA-256 " + WordsSha256(words)) &&
                                         form->Cycle().IsIdle(); },
                            kPatienceMs));
    read = LinesFrom(*form, from);
    QCOMPARE(CountLines(read, kMatch), 4);
    const auto verdict = std::find(read.begin(), read.end(), "3 reads agree, SHA-256 " + WordsSha256(words));
    QCOMPARE(std::vector<std::string>(verdict, verdict + 4),
             (std::vector<std::string>{*verdict, "", kMatch, ""}));
    QTRY_VERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));  // the question after the verdict

    // A chip the board does not hold: the words are not its public image.
    // The board holds nothing there: every word reads 3FF, so keeping the read is not offered.
    QVERIFY(SelectChip(*form, "1818-0153 25"));
    MessageScript::Expect(BoxKind::YesNo, true);
    from = form->Log().LineCount();
    QTest::mousePress(Control<QPushButton>(*form, "RRbutt"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, kDiffer) && form->Cycle().IsIdle(); }, kPatienceMs));
    read = LinesFrom(*form, from);
    QCOMPARE(CountLines(read, kMatch), 0);

    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QCOMPARE(board->Stop(), 0);
  }

  // A chip whose words differ from its public image: the offer to keep them
  // says so and has No as its default; answered No, nothing is kept.
  void wordsThatDifferFromThePublicImageAreNotKeptByAKeyPress() {
    ProgramFolder folder;
    QFile::copy(QStringLiteral(VANTREL_CODES_FILE), folder.FilePath(QStringLiteral("OCM.dat")));
    std::vector<std::uint16_t> words = ChipWords();
    const std::string image = WordsSha256(words);
    words[0x213] ^= 0x010;  // one stuck bit
    std::string wordLines;
    for (const std::uint16_t word : words) wordLines += QString::number(word, 16).toStdString() + "\n";
    WriteText(folder, "chip.txt", wordLines);
    WriteText(folder, "known_chips.txt", "25 1818-0154 ROM 400 400 - - - " + image + " dump+source\n");
    folder.AddDefinition("1818-0154~25~400~400~0~0~-1~0~230~0~known chip~0~0~0~");
    auto board = StartBoard(folder, 1, {"--rom", "400=" + folder.FilePath(QStringLiteral("chip.txt")).toStdString()});
    ScriptedBoxes boxes;
    auto form = StartForm2(folder);
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, "Query: PC Connect... >OK") && form->Cycle().IsIdle(); },
                            kPatienceMs));
    form->IgnoreVoltageQuestion(true);
    QVERIFY(SelectChip(*form, "1818-0154 25"));
    MessageScript::Expect(BoxKind::YesNo, true);            // no comparison data: go on
    MessageScript::Expect(BoxKind::YesNoDefaultNo, false);  // the offer, with its warning
    QTest::mousePress(Control<QPushButton>(*form, "RRbutt"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return HasLine(*form, "Public image: 0400-07FF differ from 1818-0154 (25): a faulty "
                                                        "chip, a bad contact or another revision; read it again or "
                                                        "compare with a comparison file") &&
                                         form->Cycle().IsIdle(); },
                            kPatienceMs));
    QTRY_VERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    const ShownBox offer = MessageScript::Shown().back();
    QCOMPARE(offer.kind, BoxKind::YesNoDefaultNo);
    QVERIFY2(offer.text.find("0400-07FF differ from the public image of 1818-0154 (25)") != std::string::npos,
             offer.text.c_str());
    QVERIFY(!QFile::exists(folder.FilePath(QStringLiteral("1818-0154-25.hfl"))));
    QCOMPARE(board->Stop(), 0);
  }
};

}  // namespace
}  // namespace vantrel

VANTREL_GUI_TEST_MAIN(vantrel::KnownChipsTest)
#include "known_chips_test.moc"
