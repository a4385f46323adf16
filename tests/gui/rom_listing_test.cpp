// "List ROM opcodes" in the main window, as a user runs it: pick a definition
// in the ROM selector, press the button, read the listing in the log pane.

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>

#include "gui_support.h"
#include "microcode/opcode_table.h"
#include "store/binary_list_file.h"

namespace vantrel::gui_test {
namespace {

constexpr std::string_view kDefinition = "1818-0229~67~400~400~0~10~-1~0~0~0~demo~0~0~0~";

// encodeName turns the path into the file system's 8-bit form for the std::string file API.
std::string FolderFile(const ProgramFolder& folder, const char* name) {
  return QFile::encodeName(folder.FilePath(QString::fromLatin1(name))).toStdString();
}

// A folder with the shipped codes file and one definition.
void PrepareFolder(const ProgramFolder& folder) {
  QVERIFY(QFile::copy(QStringLiteral(VANTREL_CODES_FILE), folder.FilePath(QStringLiteral("OCM.dat"))));
  folder.AddDefinition(kDefinition);
}

// Clearing the index first makes the Down key select item 0, the way a user picks the first entry.
void SelectFirstDefinition(TForm2& form) {
  auto* romCB = Control<QComboBox>(form, "romCB");
  romCB->setFocus();
  romCB->setCurrentIndex(-1);
  QTest::keyClick(romCB, Qt::Key_Down);  // the user picks the first item
  QCOMPARE(romCB->currentIndex(), 0);
}

}  // namespace

class RomListingTest : public QObject {
  Q_OBJECT

 private slots:
  void listsTheReferenceWordsAsMicrocode() {
    ProgramFolder folder;
    PrepareFolder(folder);
    // All 1024 words start as 000, and four of them are set below.
    TextList words(1024, "000");
    words[0] = "0FB";   // go to $3E
    words[1] = "3C2";
    words[2] = "348";   // undefined
    words[1023] = "030";  // card reader: a 67 has it
    // The comparison file is named from the definition's file ident plus .hfl.
    QVERIFY(SaveBinaryFile(FolderFile(folder, "1818-0229-67.hfl"), words));
    ScriptedBoxes boxes;
    auto form = StartForm2(folder);
    SelectFirstDefinition(*form);
    const int before = form->Log().LineCount();

    QTest::mouseClick(Control<QToolButton>(*form, "listOpsSB"), Qt::LeftButton);

    const QStringList lines = LogLines(*form).mid(before);
    // Five heading lines, then one line for each of the 1024 words.
    QCOMPARE(lines.size(), 5 + 1024);
    QCOMPARE(lines.mid(0, 8), (QStringList{"", "", "ROM Listing for: 1818-0229 67", "", "Adr  Hex   Code",
                                           "400  0FB:  go to $3E", "401  3C2:  shift right b[p]",
                                           "402  348:  No Instruction"}));
    // The last word lies at 0x400 + 1023 = 7FF.
    QCOMPARE(lines.last(), QStringLiteral("7FF  030:  crc sf 8"));
    // Listing must leave the log pane's updates switched back on.
    QVERIFY(Control<QPlainTextEdit>(*form, "rzMemo")->updatesEnabled());
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  }

  void saysWhenTheComparisonFileIsMissing() {
    ProgramFolder folder;
    PrepareFolder(folder);
    ScriptedBoxes boxes;
    auto form = StartForm2(folder);
    SelectFirstDefinition(*form);
    const QStringList before = LogLines(*form);
    // A missing .hfl file brings up an information box and adds nothing to the log.
    MessageScript::Expect(BoxKind::Information);

    QTest::mouseClick(Control<QToolButton>(*form, "listOpsSB"), Qt::LeftButton);

    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QCOMPARE(MessageScript::Shown().back(),
             (ShownBox{BoxKind::Information, "ERROR: Program comparison data file missing or corrupt"}));
    QCOMPARE(LogLines(*form), before);
  }

  void aBrokenCodesRecordIsReportedAndNothingListed() {
    ProgramFolder folder;
    folder.AddDefinition(kDefinition);
    // A codes record whose carry field "yes" is refused in the error box below.
    QVERIFY(SaveBinaryFile(FolderFile(folder, "OCM.dat"), {"~~0FB~~~go to $3E~~AM~yes~"}));
    QVERIFY(SaveBinaryFile(FolderFile(folder, "1818-0229-67.hfl"), {"0FB"}));
    ScriptedBoxes boxes;
    auto form = StartForm2(folder);
    SelectFirstDefinition(*form);
    const QStringList before = LogLines(*form);
    MessageScript::Expect(BoxKind::Error);

    // The command ends by itself: no error unwinds through the click.
    QTest::failOnWarning(QRegularExpression("not accepted"));
    QTest::mouseClick(Control<QToolButton>(*form, "listOpsSB"), Qt::LeftButton);

    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QVERIFY(MessageScript::Shown().back().text.find("carry field \"yes\"") != std::string::npos);
    // A refused codes file leaves the log unchanged, with no partial listing.
    QCOMPARE(LogLines(*form), before);
  }
};

}  // namespace vantrel::gui_test

VANTREL_GUI_TEST_MAIN(vantrel::gui_test::RomListingTest)
#include "rom_listing_test.moc"
