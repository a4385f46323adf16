// Re-flashes from the main window in this process, with the real serial port,
// against the board simulator's boot loader on a pseudo-terminal.

#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "../support/hex_records.h"
#include "e2e_support.h"
#include "run_until.h"
#include "firmware/fug_image.h"
#include "platform/qt/qt_file_dialogs.h"

namespace vantrel {
namespace {

using gui_test::Control;
using gui_test::ProgramFolder;
using gui_test::ScriptedBoxes;
using gui_test::ScriptedFileChoices;
using gui_test::StartForm2;
using namespace e2e_test;

// kFlashMs bounds the waits that cover a whole transfer, and kTimeOutMs bounds the shorter waits
// for a connection line or the first PC Connect.
constexpr int kFlashMs = 60000;
constexpr int kTimeOutMs = 6000;
constexpr int kImageBlocks = 400;  // a real-sized image
// Every developer-mode test uses this size; the hang-up test's count of kDeveloperBlocks - 6
// blocks to send matches the six blank blocks that Image puts in.
constexpr int kDeveloperBlocks = 80;

// A firmware image of our own: 14-bit words from a simple mixing of the
// address, word 0 never 0, a blank stretch in the middle.
HexWords Image(int blocks, std::uint16_t salt = 0) {
  // The image is blocks * progBlkSize words long, so 400 blocks gives 400 * progBlkSize words.
  HexWords words(static_cast<std::size_t>(blocks) * progBlkSize);
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The 0x3FFF mask keeps each word within 14 bits. Adding `salt` to the index gives a different
    // image for the same size, so a salted image can stand as an older "fug.dat" that differs from
    // "firmware.hex".
    words[i] = static_cast<std::uint16_t>(((i + salt) * 2654435761u >> 9) & 0x3FFF);
  }
  // Word 0 is fixed after the loop because the mixing alone could leave it 0.
  words[0] = 0x2805;
  // Blocks 64 to 69 become blank, so `blocks` must be at least 70 or this range runs past the end.
  std::fill(words.begin() + 64 * progBlkSize, words.begin() + 70 * progBlkSize, iBlank16F);
  return words;
}

// The simulator's flash file as the words from address 0, blanks between blocks.
HexWords FlashedWords(const ProgramFolder& folder) {
  QFile file(folder.FilePath(QStringLiteral("flash.txt")));
  // A missing flash file yields no words, and the comparison then fails instead of the test
  // crashing.
  if (!file.open(QIODevice::ReadOnly)) return {};
  HexWords words;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QList<QByteArray> fields = line.split('~');
    // Lines with too few fields are skipped, including the empty piece after the final newline.
    if (fields.size() < progBlkSize + 1) continue;
    // Field 0 is the block's word address, and the resize pads the gap up to it with blanks. For
    // example, a lone block 5 becomes 5 * progBlkSize blanks followed by its progBlkSize words.
    words.resize(fields[0].toULong(), iBlank16F);
    for (int i = 1; i <= progBlkSize; ++i) words.push_back(static_cast<std::uint16_t>(fields[i].toUInt()));
  }
  return words;
}

// The flash file stops at its last written block, so blank words at the end of an image never
// appear in it and must be dropped before comparing.
HexWords WithoutTrailingBlanks(HexWords words) {
  while (!words.empty() && words.back() == iBlank16F) words.pop_back();
  return words;
}

void WriteFile(const QString& path, const std::string& bytes) {
  QFile file(path);
  // The write counts as failed when the file cannot be opened or when write() returns a negative
  // count.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0) {
    // qFatal ends the whole run, because no test can go on without its input file.
    qFatal("cannot write %s", qPrintable(path));
  }
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  // An unreadable file gives an empty array, so a QCOMPARE against real content fails.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

CheckedBoard StartBootLoader(const ProgramFolder& folder, std::vector<std::string> extra = {}) {
  // The flash file is placed in the test's folder, which lets FlashedWords read back what the
  // simulator stored. Because `extra` is taken by value, the caller's options are left unchanged.
  extra.insert(extra.end(), {"--flash-file", folder.FilePath(QStringLiteral("flash.txt")).toStdString()});
  return StartBoard(folder, 1, extra);
}

// Starts the window and waits for its first PC Connect.
std::unique_ptr<TForm2> StartConnected(const ProgramFolder& folder) {
  auto form = StartForm2(folder);
  // On timeout this returns nullptr, and each caller checks that with QVERIFY(form).
  if (!RunUntil([&] { return HasLine(*form, "Software Version         = 23"); }, kTimeOutMs)) return nullptr;
  return form;
}

// Files in the folder of a developer: the marker, "firmware.hex", maybe "fug.dat".
void MakeDeveloperFolder(const ProgramFolder& folder, const HexWords& firmware) {
  // The marker file alone switches developer mode on; "fug.dat" is left for each test to create or
  // leave absent.
  folder.CreateFile(QStringLiteral("vntfug.dat"));
  WriteFile(folder.FilePath(QStringLiteral("firmware.hex")), fixtures::HexFileOf(firmware));
}

}  // namespace

// Each slot builds its own folder, simulator and scripted boxes. Each one ends by checking that
// the simulator exits with code 0.
class ReflashEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void chosenFileLandsInTheBoardWordForWord() {
    ProgramFolder folder;
    const HexWords image = Image(kImageBlocks);
    WriteFile(folder.FilePath(QStringLiteral("new.hex")), fixtures::HexFileOf(image));
    auto board = StartBootLoader(folder);
    ScriptedBoxes boxes;
    ScriptedFileChoices dialogs;
    auto form = StartConnected(folder);
    QVERIFY(form);
    // Without the developer marker the Re-Flash button is hidden, which is why it is pressed with
    // click() below instead of a mouse event.
    QVERIFY(!Control<QPushButton>(*form, "flashButt")->isVisibleTo(form.get()));

    // The scripted dialog returns "new.hex", and the OkCancel box that follows is answered OK.
    FileDialogScript::ExpectFile(folder.FilePath(QStringLiteral("new.hex")).toStdString());
    MessageScript::Expect(BoxKind::OkCancel, true);
    Control<QPushButton>(*form, "flashButt")->click();
    // A second version line shows the board came back through PC Connect after the flash.
    QVERIFY(RunUntil([&] { return CountLines(form->Log().Lines(), "Software Version         = 23") == 2; },
                            kFlashMs));

    QVERIFY(HasLine(*form, "Upgrading CPU operating system... >OK"));
    QCOMPARE(FlashedWords(folder), WithoutTrailingBlanks(image));
    // Outside developer mode, no "fug.dat" baseline is kept after a flash.
    QVERIFY(!QFile::exists(folder.FilePath(QStringLiteral("fug.dat"))));
    QCOMPARE(FileDialogScript::Shown().size(), std::size_t{1});
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QVERIFY2(dialogs.AllAsExpected(), qPrintable(dialogs.Report()));
    QCOMPARE(board->Stop(), 0);  // no byte it did not expect
  }

  // The README's re-flash: the demo firmware in the run command's folder, in
  // developer mode, against the run command's simulator.
  void theReadmeDemoFirmwareExample() {
    ProgramFolder folder;
    AddDemoCatalogue(folder);
    // VANTREL_SOURCE_DIR is joined to the literal at compile time by string-literal concatenation.
    QVERIFY(QFile::copy(QStringLiteral(VANTREL_SOURCE_DIR "/data/demo-firmware.hex"),
                        folder.FilePath(QStringLiteral("firmware.hex"))));
    folder.CreateFile(QStringLiteral("vntfug.dat"));
    auto board = StartBoard(folder, 1, DemoBoardOptions());
    ScriptedBoxes boxes;
    ScriptedFileChoices dialogs;  // none may open
    auto form = StartConnected(folder);
    QVERIFY(form);
    auto* flash = Control<QPushButton>(*form, "flashButt");
    QVERIFY(flash->isVisibleTo(form.get()));
    auto* progress = Control<QProgressBar>(*form, "rzProgress");

    // Round 1 sends everything, then checks that a second press finds nothing new. Removing
    // "fug.dat" makes round 2 send everything again.
    for (int round = 1; round <= 2; ++round) {
      MessageScript::Expect(BoxKind::OkCancel, true);
      QTest::mouseClick(flash, Qt::LeftButton);
      // A value strictly between 0 and the maximum proves the bar moved during the transfer and
      // did not just jump to the end.
      QVERIFY(RunUntil([&] { return progress->value() > 0 && progress->value() < progress->maximum(); }, kFlashMs));
      QVERIFY(RunUntil([&] { return CountLines(form->Log().Lines(), "Upgrading CPU operating system... >OK") == round; },
                       kFlashMs));
      QCOMPARE(progress->value(), progress->maximum());
      // The first PC Connect adds one line, so after round `round` there are `round + 1` lines.
      QVERIFY(RunUntil([&] { return CountLines(form->Log().Lines(), "Software Version         = 23") == round + 1; },
                       kTimeOutMs));
      // In developer mode a successful flash keeps "fug.dat" as the baseline for the next
      // comparison.
      QVERIFY(QFile::exists(folder.FilePath(QStringLiteral("fug.dat"))));
      if (round == 2) break;

      MessageScript::Expect(BoxKind::Information);  // nothing is new
      QTest::mouseClick(flash, Qt::LeftButton);
      // The box opens once the click's handler has returned.
      QTRY_COMPARE(MessageScript::Shown().back().text, std::string("There is no new FUG data to program"));
      QVERIFY(QFile::remove(folder.FilePath(QStringLiteral("fug.dat"))));  // everything again
    }
    QVERIFY(FileDialogScript::Shown().empty());
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QVERIFY2(dialogs.AllAsExpected(), qPrintable(dialogs.Report()));
    QCOMPARE(board->Stop(), 0);
  }

  void developerModeKeepsFugDatAndTheSameFileFindsNothingNew() {
    ProgramFolder folder;
    MakeDeveloperFolder(folder, Image(kDeveloperBlocks));
    auto board = StartBootLoader(folder);
    ScriptedBoxes boxes;
    ScriptedFileChoices dialogs;  // none may open
    auto form = StartConnected(folder);
    QVERIFY(form);

    MessageScript::Expect(BoxKind::OkCancel, true);
    QTest::mouseClick(Control<QPushButton>(*form, "flashButt"), Qt::LeftButton);
    QVERIFY(RunUntil([&] { return CountLines(form->Log().Lines(), "Software Version         = 23") == 2; },
                            kFlashMs));
    // The baseline is the hex text byte for byte, so it is compared with HexFileOf of the same
    // image.
    QCOMPARE(ReadFile(folder.FilePath(QStringLiteral("fug.dat"))),
             QByteArray::fromStdString(fixtures::HexFileOf(Image(kDeveloperBlocks))));
    QCOMPARE(FlashedWords(folder), WithoutTrailingBlanks(Image(kDeveloperBlocks)));

    MessageScript::Expect(BoxKind::Information);  // "There is no new FUG data to program"
    QTest::mouseClick(Control<QPushButton>(*form, "flashButt"), Qt::LeftButton);
    // The message box answer is followed by a cancel line in the log, which is waited for before
    // checking the last box shown.
    QTRY_VERIFY(HasLine(*form, "Re-flash procedure cancelled"));
    QCOMPARE(MessageScript::Shown().back().text, std::string("There is no new FUG data to program"));
    QVERIFY(FileDialogScript::Shown().empty());
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QVERIFY2(dialogs.AllAsExpected(), qPrintable(dialogs.Report()));
    QCOMPARE(board->Stop(), 0);
  }

  void initFugMakesTheBaselineSoOnlyChangedBlocksGo() {
    ProgramFolder folder;
    HexWords firmware = Image(kDeveloperBlocks);
    MakeDeveloperFolder(folder, firmware);
    auto board = StartBootLoader(folder);
    ScriptedBoxes boxes;
    auto form = StartConnected(folder);
    QVERIFY(form);

    // The Init FUG button copies "firmware.hex" into "fug.dat", making the current file the
    // baseline.
    QTest::mouseClick(Control<QPushButton>(*form, "fugButt"), Qt::LeftButton);
    QCOMPARE(ReadFile(folder.FilePath(QStringLiteral("fug.dat"))),
             ReadFile(folder.FilePath(QStringLiteral("firmware.hex"))));

    // Flipping the low bit of word 3 in block 5 leaves every other block equal to the baseline.
    firmware[5 * progBlkSize + 3] ^= 1;  // one word of block 5 changes
    WriteFile(folder.FilePath(QStringLiteral("firmware.hex")), fixtures::HexFileOf(firmware));
    MessageScript::Expect(BoxKind::OkCancel, true);
    QTest::mouseClick(Control<QPushButton>(*form, "flashButt"), Qt::LeftButton);
    QVERIFY(RunUntil([&] { return HasLine(*form, "Upgrading CPU operating system... >OK"); }, kFlashMs));
    HexWords flashed = FlashedWords(folder);
    // The flash file holds block 5 alone, but FlashedWords pads it from address 0. That gives 5
    // blank blocks plus block 5, which is 6 * progBlkSize words.
    QCOMPARE(flashed.size(), std::size_t{6 * progBlkSize});  // block 5 alone, at its address
    QCOMPARE(HexWords(flashed.begin() + 5 * progBlkSize, flashed.end()),
             HexWords(firmware.begin() + 5 * progBlkSize, firmware.begin() + 6 * progBlkSize));
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QCOMPARE(board->Stop(), 0);
  }

  void cancelledFileDialogSendsNothing() {
    ProgramFolder folder;
    auto board = StartBootLoader(folder);
    ScriptedBoxes boxes;
    ScriptedFileChoices dialogs;
    auto form = StartConnected(folder);
    QVERIFY(form);

    FileDialogScript::ExpectCancel();
    Control<QPushButton>(*form, "flashButt")->click();
    // The fixed wait gives any wrongly sent bytes time to reach the simulator before the received
    // bytes are checked.
    QTest::qWait(300);
    QCOMPARE(form->Log().Lines().back(), std::string("Processing update data..."));
    QCOMPARE(ReceivedBytes(folder), QStringList{QStringLiteral("01")});  // the first PC Connect only
    QVERIFY2(dialogs.AllAsExpected(), qPrintable(dialogs.Report()));
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QCOMPARE(board->Stop(), 0);
  }

  void verifyFailureEndsThroughTheExitAndDeletesFugDat() {
    ProgramFolder folder;
    MakeDeveloperFolder(folder, Image(kDeveloperBlocks));
    // The salted baseline differs from the firmware in the mixed blocks, so the flash starts from
    // the first changed block.
    WriteFile(folder.FilePath(QStringLiteral("fug.dat")), fixtures::HexFileOf(Image(kDeveloperBlocks, 1)));
    // The boot loader is told to fail the verify at block 3.
    auto board = StartBootLoader(folder, {"--boot-fail-block", "3"});
    ScriptedBoxes boxes;
    auto form = StartConnected(folder);
    QVERIFY(form);

    MessageScript::Expect(BoxKind::OkCancel, true);
    MessageScript::Expect(BoxKind::Error);  // "FUG file deleted"
    Control<QPushButton>(*form, "flashButt")->click();
    // Both scripted boxes, the confirm and the error, must be answered before the outcome is
    // checked.
    QVERIFY(RunUntil([&] { return MessageScript::Unanswered() == 0; }, kFlashMs));

    QVERIFY(HasLine(*form, "ERROR: Re-flash procedure failed"));
    QCOMPARE(MessageScript::Shown().back().text, std::string("FUG file deleted"));
    QVERIFY(!QFile::exists(folder.FilePath(QStringLiteral("fug.dat"))));
    QCOMPARE(FlashedWords(folder).size(), std::size_t{3 * progBlkSize});  // the third block was the last
    QVERIFY(form->Cycle().IsIdle());
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QCOMPARE(board->Stop(), 0);
  }

  // Once blocks have gone, the board holds neither firmware: "fug.dat" goes,
  // and the log says a new re-flash is needed instead of advising PC Connect.
  void hangUpMidTransferRemovesFugDatAndAsksForANewReflash() {
    ProgramFolder folder;
    MakeDeveloperFolder(folder, Image(kDeveloperBlocks));
    WriteFile(folder.FilePath(QStringLiteral("fug.dat")), fixtures::HexFileOf(Image(kDeveloperBlocks, 1)));
    // PC Connect 2 bytes, the boot loader's start 3, then 12 a block: inside the 51st block.
    auto board = StartBootLoader(folder, {"--fault", "hangup-after=" + std::to_string(2 + 3 + 12 * 50 + 5)});
    ScriptedBoxes boxes;
    auto form = StartConnected(folder);
    QVERIFY(form);

    MessageScript::Expect(BoxKind::OkCancel, true);
    Control<QPushButton>(*form, "flashButt")->click();
    // With the salted baseline, every non-blank block counts as changed: 80 - 6 = 74 blocks to
    // send.
    QTRY_VERIFY(HasLine(*form, "Firmware file " + folder.FilePath(QStringLiteral("firmware.hex")).toStdString() + ": " +
                               std::to_string(kDeveloperBlocks - 6) + " blocks to send"));
    QVERIFY(RunUntil([&] { return form->Cycle().IsIdle(); }, kFlashMs));

    const std::vector<std::string> lines = form->Log().Lines();
    const auto timedOut = std::find(lines.begin(), lines.end(),
                                    std::string("ERROR: Communications reception timed out at index: 104"));
    QVERIFY(timedOut != lines.end());
    // Only the exact lines after the timeout are compared, ending with the empty separator line.
    QCOMPARE(std::vector<std::string>(timedOut + 1, lines.end()),
             (std::vector<std::string>{"ERROR: Re-flash interrupted: the board stays in its boot loader",
                                       "A new re-flash is needed: press [Re-Flash] again to send the whole firmware",
                                       "fug.dat removed: it no longer matches the board", ""}));
    QVERIFY(!QFile::exists(folder.FilePath(QStringLiteral("fug.dat"))));
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));  // no box about PC Connect
    // The simulator has hung up, so the test waits for it to exit with code 0 on its own instead
    // of calling Stop.
    QCOMPARE(board->WaitForExit(std::chrono::seconds(5)), std::optional<int>(0));
  }
};

}  // namespace vantrel

VANTREL_GUI_TEST_MAIN(vantrel::ReflashEndToEndTest)
#include "reflash_test.moc"
