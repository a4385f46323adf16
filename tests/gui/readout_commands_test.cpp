// The commands that work on a finished read: where they live (the log pane's
// context menu, the window's shortcuts), when they can run, the files they
// write and the lines they append.

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "gui_support.h"
#include "platform/file_dialogs.h"
#include "platform/qt/qt_file_dialogs.h"
#include "readout/rom_checksum.h"
#include "readout/word_export.h"

using namespace vantrel;
using namespace vantrel::gui_test;

namespace {

// A finished read of a Spice chip: one block with a sound checksum.
FinishedRead SpiceRead(std::uint16_t flip = 0) {
  // The 1023 data words come from a linear congruential step seeded with 7, so every call yields
  // the same words; seed >> 22 keeps the top 10 bits of the 32-bit state, giving values 0 to 1023.
  FinishedRead read;
  read.chip.sDisplayName = "1820-2105 33C";
  read.chip.sFileIdent = "1820-2105-33C";
  read.chip.sCalcModel = "33C";
  read.chip.iRomStart = 0x400;
  std::uint32_t seed = 7;
  for (int i = 0; i < 1023; ++i) {
    seed = seed * 1664525u + 1013904223u;
    read.words.push_back(static_cast<std::uint16_t>(seed >> 22));
  }
  // The 1024th word comes from SolveLastWord and is dereferenced unchecked, so this assumes the
  // solver yields a value for these 1023 words.
  read.words.push_back(*SolveLastWord(read.words));
  // Applied after the last word is solved, so any nonzero flip breaks the checksum; flip 0x300
  // sets bits 9 and 8 of word 5.
  read.words[5] ^= flip;
  // The first six fields of readAt appear in the proposed export name as -YYYYMMDD-hhmmss.
  read.readAt = {2026, 12, 13, 1, 2, 3, 60};
  return read;
}

// Returns an empty array when the file cannot be opened, so a file that was never written compares
// unequal to any non-empty expected bytes.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

// Each private slot is a QtTest case, and a slot with the _data suffix feeds rows to the slot of
// the same name, which then runs once per row.
class ReadoutCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void menuHoldsTheStandardItemsThenTheEightCommands();
  void commandsWaitForASuccessfulReadAndAnIdleBoard();
  void shortcutsWorkWhateverHasTheFocus_data();
  void shortcutsWorkWhateverHasTheFocus();
  void exportWritesTheFormatOfTheFileType_data();
  void exportWritesTheFormatOfTheFileType();
  void exportRefusesAnotherFileTypeAndCancelWritesNothing();
  void saveLogWritesUtf8Lines();
  void saveLogProposesTheSelectedChip();
  void compareAndChecksumAppendTheirLines();
};

// The commands must follow the text edit's own items, after one separator, in a fixed order with
// fixed shortcuts.
void ReadoutCommandsTest::menuHoldsTheStandardItemsThenTheEightCommands() {
  ProgramFolder folder;
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  // The caller owns the returned menu, and unique_ptr deletes it when the test ends.
  std::unique_ptr<QMenu> menu(form->Readout().CreateLogContextMenu());
  const QList<QAction*> actions = menu->actions();
  // More than nine actions means at least one standard item, the separator and the eight commands.
  QVERIFY(actions.size() > 9);
  // The eight commands are the last eight actions, checked below by text and shortcut.
  const QList<QAction*> ours = actions.mid(actions.size() - 8);
  QVERIFY(actions[actions.size() - 9]->isSeparator());
  QVERIFY(actions.mid(0, actions.size() - 9).size() >= 3);  // Undo, Copy, Select All and the like
  QStringList texts, keys;
  for (const QAction* action : ours) {
    texts << action->text();
    // PortableText gives stable strings such as Ctrl+Shift+S, whatever the locale.
    keys << action->shortcut().toString(QKeySequence::PortableText);
  }
  QCOMPARE(texts, QStringList({"Save &Log As...", "E&xport Last Read As...", "&Compare Reads", "Check ROM Check&sum",
                               "&Identify Chip", "&Read ROM three times", "Import Comparison &Data...",
                               "&Probe Socket"}));
  QCOMPARE(keys, QStringList({"Ctrl+S", "Ctrl+Shift+S", "Ctrl+Shift+D", "Ctrl+Shift+K", "Ctrl+Shift+I", "Ctrl+Shift+R",
                              "Ctrl+Shift+O", "Ctrl+Shift+P"}));

  // A right click on the log pane pops that menu up.
  auto* memo = Control<QPlainTextEdit>(*form, "rzMemo");
  // The position is local to the viewport and the global one is mapped from it, as a real right
  // click delivers both.
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), memo->viewport()->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(memo->viewport(), &click);
  QMenu* shown = nullptr;
  // The popup appears from inside event handling, so the loop polls the top-level widgets while
  // qWaitFor processes events, until a visible QMenu turns up or the wait times out.
  QVERIFY(QTest::qWaitFor([&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* popup = qobject_cast<QMenu*>(widget); popup && popup->isVisible()) shown = popup;
    }
    return shown != nullptr;
  }));
  // The last action of the popup must be the window's own Probe Socket action, which ties the
  // shown menu to the commands.
  QCOMPARE(shown->actions().last(), form->Readout().Actions().probeSocket);
  // Closed here so the popup does not outlive the form.
  shown->close();
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void ReadoutCommandsTest::commandsWaitForASuccessfulReadAndAnIdleBoard() {
  ProgramFolder folder;
  // The test's comments name chip 1 the one with no words to read, and chip 0 one that can be
  // read.
  folder.AddDefinition("1820-2105~33C~400~400~0~0~0~0~0~0~x~0~0~0~");
  folder.AddDefinition("1820-2106~33C~400~0~0~0~0~0~0~0~no words~0~0~0~");
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  // The lambda below lists seven actions in the order save, export, compare, checksum, identify,
  // read three times, import.
  const ReadoutActions& c = form->Readout().Actions();
  // Save, export, compare, checksum, identify; Read ROM three times as "Read
  // ROM"; Import whenever the board is idle.
  auto enabled = [&c] {
    return QList<bool>{c.saveLog->isEnabled(),       c.exportRead->isEnabled(),     c.compareReads->isEnabled(),
                       c.checkChecksum->isEnabled(), c.identifyChip->isEnabled(),   c.readThreeTimes->isEnabled(),
                       c.importComparison->isEnabled()};
  };
  // Without a read they run and say that a read is needed first.
  ChooseChip(*form, 1);  // no words to read
  // Only Read ROM three times is off for a chip with nothing to read; the other six stay on and
  // explain themselves when run.
  QCOMPARE(enabled(), QList<bool>({true, true, true, true, true, false, true}));
  ChooseChip(*form, 0);
  QCOMPARE(enabled(), QList<bool>({true, true, true, true, true, true, true}));
  // Cleared so the log holds only the replies to the four shortcuts.
  form->Log().Clear();
  auto* memo = Control<QPlainTextEdit>(*form, "rzMemo");
  // Window shortcuts fire only in the active window, so activation is waited for before any key is
  // sent.
  QApplication::setActiveWindow(form.get());
  QVERIFY(QTest::qWaitForWindowActive(form.get()));
  memo->setFocus();
  for (Qt::Key key : {Qt::Key_S, Qt::Key_D, Qt::Key_K, Qt::Key_I}) {
    QTest::keyClick(memo, key, Qt::ControlModifier | Qt::ShiftModifier);
  }
  QCOMPARE(LogLines(*form), QStringList({"Export Last Read As needs a read first: press Read ROM",
                                         "Compare Reads needs a read first: press Read ROM",
                                         "Check ROM Checksum needs a read first: press Read ROM",
                                         "Identify Chip needs a read first: press Read ROM"}));
  // ReadFinished is fed a read directly, with no board involved.
  form->Readout().ReadFinished(SpiceRead());
  QCOMPARE(enabled(), QList<bool>({true, true, true, true, true, true, true}));
  // SetPanelEnabled is called through the BoardWindow reference, the same way the board cycle
  // reaches the form.
  BoardWindow& asTheCycleSeesIt = *form;
  asTheCycleSeesIt.SetPanelEnabled(false);  // as a board command starts
  // While a board command runs, all seven are off, import included.
  QCOMPARE(enabled(), QList<bool>({false, false, false, false, false, false, false}));
  asTheCycleSeesIt.SetPanelEnabled(true);  // and ends
  QCOMPARE(enabled(), QList<bool>({true, true, true, true, true, true, true}));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

// Each row names the widget that holds the focus when the shortcuts are pressed.
void ReadoutCommandsTest::shortcutsWorkWhateverHasTheFocus_data() {
  QTest::addColumn<QString>("focus");
  QTest::newRow("log pane") << "rzMemo";
  QTest::newRow("PC Connect") << "modeButt";
  QTest::newRow("ROM selector") << "romCB";
}

void ReadoutCommandsTest::shortcutsWorkWhateverHasTheFocus() {
  QFETCH(QString, focus);
  ProgramFolder folder;
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  form->Readout().ReadFinished(SpiceRead());
  QApplication::setActiveWindow(form.get());
  QVERIFY(QTest::qWaitForWindowActive(form.get()));
  auto* target = form->findChild<QWidget*>(focus);
  QVERIFY(target);
  target->setFocus();
  // setFocus can take effect only once events are processed, so the test waits until the target
  // reports the focus.
  QVERIFY(QTest::qWaitFor([&] { return target->hasFocus(); }));

  // The scripted dialogs answer in the order they are queued: the first cancel goes to Save Log
  // As, the second to Export.
  ScriptedFileChoices dialogs;
  FileDialogScript::ExpectCancel();  // Ctrl+S
  FileDialogScript::ExpectCancel();  // Ctrl+Shift+S
  const int before = form->Log().LineCount();
  QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
  QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  // The counted dialogs show that both shortcuts reached the window rather than the focused
  // widget.
  QCOMPARE(FileDialogScript::Shown().size(), std::size_t{2});
  QCOMPARE(FileDialogScript::Shown()[0].defaultExtension, std::string("txt"));  // Save Log As
  QCOMPARE(FileDialogScript::Shown()[1].defaultExtension, std::string("obj"));  // Export Last Read As
  QTest::keyClick(target, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  // Compare adds three lines and nothing else, so the focused widget took no keystroke as text.
  QCOMPARE(form->Log().LineCount(), before + 3);  // and no key went into the log as text
  // Checksum adds two lines, bringing the total to before + 5.
  QTest::keyClick(target, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(form->Log().LineCount(), before + 5);
  QTest::keyClick(target, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
  // Index before + 6 is the second line Identify appends; its first line sits at before + 5.
  QCOMPARE(form->Log().Lines().at(static_cast<std::size_t>(before + 6)),
           std::string("Identify: there is no comparison data (.hfl file) in the program folder"));
  QVERIFY2(dialogs.AllAsExpected(), qPrintable(dialogs.Report()));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void ReadoutCommandsTest::exportWritesTheFormatOfTheFileType_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("format");
  // The data row's name decides the format written; the dialog's filter index plays no part.
  QTest::newRow("obj") << "words.obj" << static_cast<int>(ExportFormat::Obj);
  QTest::newRow("bin") << "words.bin" << static_cast<int>(ExportFormat::Bin);
  // The upper-case .HEX suffix checks that the file type is matched regardless of case.
  QTest::newRow("hex") << "words.HEX" << static_cast<int>(ExportFormat::Hex);
}

void ReadoutCommandsTest::exportWritesTheFormatOfTheFileType() {
  QFETCH(QString, name);
  QFETCH(int, format);
  ProgramFolder folder;
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  const FinishedRead read = SpiceRead();
  form->Readout().ReadFinished(read);
  ScriptedFileChoices dialogs;
  // The scripted dialog answers with this path, as if the user had typed the name.
  FileDialogScript::ExpectFile(folder.FilePath(name).toStdString());
  form->Readout().exportLastReadClick();
  QVERIFY2(dialogs.AllAsExpected(), qPrintable(dialogs.Report()));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  // It opens in the program folder and proposes the chip's file ident and the read's time.
  const OpenDialogSettings& asked = FileDialogScript::Shown().at(0);
  // The proposed name is absolute in the program folder: the chip's sFileIdent, then the read
  // time, then the default extension.
  QCOMPARE(QString::fromStdString(asked.fileName),
           QDir(folder.Path()).absoluteFilePath(QStringLiteral("1820-2105-33C-20261213-010203.obj")));
  // The filter lists description and pattern pairs separated by bars, in the order obj, bin, hex.
  QCOMPARE(asked.filter, std::string("Simulator object files|*.obj|Binary, two bytes a word|*.bin|Intel HEX|*.hex"));
  QVERIFY(!asked.fileMustExist);
  // ExportBytes gives the expected bytes for the same read and format, so the file must match it
  // byte for byte.
  const std::string expected = ExportBytes(read, static_cast<ExportFormat>(format));
  QCOMPARE(FileBytes(folder.FilePath(name)), QByteArray::fromStdString(expected));
}

void ReadoutCommandsTest::exportRefusesAnotherFileTypeAndCancelWritesNothing() {
  ProgramFolder folder;
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  form->Readout().ReadFinished(SpiceRead());
  ScriptedFileChoices dialogs;
  FileDialogScript::ExpectFile(folder.FilePath("words.txt").toStdString());
  // A .txt name must bring up an error box; the box is queued before the click that shows it.
  MessageScript::Expect(BoxKind::Error);
  form->Readout().exportLastReadClick();
  // A second export, cancelled this time, must show no box and write no file.
  FileDialogScript::ExpectCancel();
  form->Readout().exportLastReadClick();
  QVERIFY2(dialogs.AllAsExpected(), qPrintable(dialogs.Report()));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  QCOMPARE(MessageScript::Shown().back().text, std::string("Choose a file name ending in .obj, .bin or .hex"));
  QVERIFY(!QFile::exists(folder.FilePath("words.txt")));
  // Neither the refused name nor a fallback .obj file may appear in the folder.
  QCOMPARE(QDir(folder.Path()).entryList({"*.obj", "*.txt"}, QDir::Files), QStringList());
}

void ReadoutCommandsTest::saveLogWritesUtf8Lines() {
  ProgramFolder folder;
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  form->Log().Clear();
  form->Log().AppendLine("Cmd: Read ROM... >OK");
  form->Log().AppendLine("");
  // The bytes E9 and B5 must come out below as the UTF-8 pairs C3 A9 and C2 B5.
  form->Log().AppendLine("Caf\xE9 \xB5s");
  ScriptedFileChoices dialogs;
  FileDialogScript::ExpectFile(folder.FilePath("log.txt").toStdString());
  form->Readout().saveLogAsClick();
  QVERIFY2(dialogs.AllAsExpected(), qPrintable(dialogs.Report()));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  const QString proposed = QString::fromStdString(FileDialogScript::Shown().at(0).fileName);
  // With no definition in the folder, the proposed name starts with vantrel-log- followed by the
  // date and time.
  QVERIFY2(QRegularExpression(QStringLiteral("/vantrel-log-\\d{8}-\\d{6}\\.txt$")).match(proposed).hasMatch(),
           qPrintable(proposed));
  // Each line, the empty one included, ends with a single newline.
  QCOMPARE(FileBytes(folder.FilePath("log.txt")), QByteArray("Cmd: Read ROM... >OK\n\nCaf\xC3\xA9 \xC2\xB5s\n"));
  QCOMPARE(LogLines(*form).back(), QStringLiteral("Log saved as ") + folder.FilePath("log.txt"));

  // A log that cannot be written is reported, and the log stays.
  FileDialogScript::ExpectFile(folder.FilePath("missing/log.txt").toStdString());
  MessageScript::Expect(BoxKind::Error);
  form->Readout().saveLogAsClick();
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  // The failed save adds no line and removes none: three lines plus the earlier "Log saved as"
  // line.
  QCOMPARE(form->Log().LineCount(), 4);
}

// The log goes by the chip selected, not the last one read.
void ReadoutCommandsTest::saveLogProposesTheSelectedChip() {
  ProgramFolder folder;
  folder.AddDefinition("1820-2105~33C~400~400~0~0~0~0~0~0~x~0~0~0~");
  // This second definition gives the selector an entry whose name differs from the chip that was
  // read.
  folder.AddDefinition("VT-0101~21~0~400~0~0~0~0~230~-1~x~0~0~0~");
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  form->Readout().ReadFinished(SpiceRead());  // of 1820-2105 33C
  // Only the selection changes; the last read stays that of chip 0.
  ChooseChip(*form, 1);  // VT-0101 21
  ScriptedFileChoices dialogs;
  FileDialogScript::ExpectCancel();
  form->Readout().saveLogAsClick();
  QVERIFY2(dialogs.AllAsExpected(), qPrintable(dialogs.Report()));
  const QString proposed = QString::fromStdString(FileDialogScript::Shown().at(0).fileName);
  QVERIFY2(QRegularExpression(QStringLiteral("/VT-0101-21-\\d{8}-\\d{6}\\.txt$")).match(proposed).hasMatch(),
           qPrintable(proposed));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

// Both commands use the last reads, so each appends a block framed by empty lines.
void ReadoutCommandsTest::compareAndChecksumAppendTheirLines() {
  ProgramFolder folder;
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  form->Log().Clear();
  form->Readout().ReadFinished(SpiceRead());
  // The second read has word 5 XORed with 0x300, and so differs from the first in one word.
  form->Readout().ReadFinished(SpiceRead(0x300));
  form->Readout().compareReadsClick();
  form->Readout().checkRomChecksumClick();
  const QStringList lines = LogLines(*form);
  QCOMPARE(lines.size(), 6);
  QCOMPARE(lines[0], QString());
  QCOMPARE(lines[1], QStringLiteral("Compare last two reads of 1820-2105 33C: 1 of 1024 words differ"));
  // Word 5 sits at 0x400 + 5 = 0405, and 0x300 sets bits 9 and 8.
  QVERIFY2(lines[2].startsWith(QStringLiteral("0405  ")) && lines[2].endsWith(QStringLiteral("  bits 9 8")),
           qPrintable(lines[2]));
  QCOMPARE(lines[3], QString());
  // The checksum runs on the last read, the flipped one, over 1024 words starting at iRomStart
  // 0x400, so 0400-07FF, and fails.
  QVERIFY2(lines[4].startsWith(QStringLiteral("ROM checksum of 1820-2105 33C, words 0400-07FF: ")) &&
               lines[4].endsWith(QStringLiteral(" FAIL (a sound Spice ROM gives 078)")),
           qPrintable(lines[4]));
  QCOMPARE(lines[5], QString());
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

VANTREL_GUI_TEST_MAIN(ReadoutCommandsTest)
#include "readout_commands_test.moc"
