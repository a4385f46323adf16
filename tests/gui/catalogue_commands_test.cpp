// The catalogue from the main window, as the user works it: start-up in the
// stored order with the stored selection, add, Shift + add (clone), modify,
// delete, list and reorder through the real dialogs.

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "app/chip_dialog.h"
#include "app/known_chips_dialog.h"
#include "app/order_dialog.h"
#include "catalogue/catalogue_listing.h"
#include "catalogue/chip_check.h"
#include "catalogue/definition_line.h"
#include "gui_support.h"
#include "store/binary_list_file.h"
#include "store/settings.h"

using namespace vantrel;
using namespace vantrel::gui_test;

namespace {

// Builds a catalogue line of tilde-separated fields: name, model and ROM start in the first three
// and RAM size in the sixth, with every other field fixed. For example, Definition("AAA", "67",
// "0", "0") gives "AAA~67~0~400~0~0~0~0~230~-1~note~0~0~0~", which is the line
// pastedLineBreakInTheNoteIsRefused expects back with only the note replaced.
std::string Definition(const char* name, const char* model, const char* romStart, const char* ramSize) {
  return std::string(name) + "~" + model + "~" + romStart + "~400~0~" + ramSize + "~0~0~230~-1~note~0~0~0~";
}

QLineEdit* Edit(const QWidget& dialog, const char* name) { return Control<QLineEdit>(dialog, name); }

// Clicks a tool button found by object name. shiftAddClonesTheSelection passes Qt::ShiftModifier
// here to get the cloning form of add.
void Click(const QWidget& window, const char* button, Qt::KeyboardModifiers modifiers = {}) {
  QTest::mouseClick(Control<QToolButton>(window, button), Qt::LeftButton, modifiers);
}

// Reads the main window's "romCB" selector entry by entry, so a comparison checks both content and
// order. Each entry reads "NAME MODEL", as in "BBB 21".
QStringList Items(const TForm2& form) {
  QStringList items;
  const auto* selector = Control<QComboBox>(form, "romCB");
  for (int i = 0; i < selector->count(); ++i) items << selector->itemText(i);
  return items;
}

// On an empty selector this is -1, because that is what QComboBox::currentIndex reports when it
// has no items.
int Selected(const TForm2& form) { return Control<QComboBox>(form, "romCB")->currentIndex(); }

// Status panels are labels named "panel0", "panel1" and so on. The start-up test reads nine of
// them for the selected definition.
QString Panel(const TForm2& form, int panel) { return Control<QLabel>(form, qPrintable(QStringLiteral("panel%1").arg(panel)))->text(); }

bool Enabled(const TForm2& form, const char* name) { return Control<QWidget>(form, name)->isEnabled(); }

// Only plain files ending in .rdf are listed, sorted by name. The order file, the .hfl file and
// temporary leftovers never enter these comparisons.
QStringList DefinitionFiles(const ProgramFolder& folder) {
  return QDir(folder.Path()).entryList({QStringLiteral("*.rdf")}, QDir::Files, QDir::Name);
}

}  // namespace

// Each private slot is one QtTest case that builds its own folder and window, so no case depends
// on another's state.
class CatalogueCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void startUpAppliesTheStoredOrderAndSelection();
  void emptyFolderSaysSoAndOffersOnlyAdd();
  void addFirstDefinitionThroughTheDialog();
  void shiftAddClonesTheSelection();
  void modifyToAnotherModelMovesTheFile();
  void deleteAsksFirst();
  void pastedLineBreakInTheNoteIsRefused();
  void deletingTheLastDefinitionDisablesTheChipCommands();
  void leftoversOfInterruptedSavesGoAtStart();
  void reorderKeepsTheSelection();
  void listAppendsTheCatalogue();
  void addKnownChipsAddsTheTickedPartsOfAModel();
  void addKnownChipsLeavesAPartThatIsThere();
  void addKnownChipsWithoutATableSaysSo();
};

// Three definitions are written, but the stored order names only CCC and BBB. The expected listing
// (CCC, BBB, AAA) shows that names missing from the order file come after the ordered ones.
void CatalogueCommandsTest::startUpAppliesTheStoredOrderAndSelection() {
  ProgramFolder folder;
  folder.AddDefinition(Definition("AAA", "67", "0", "0"));
  folder.AddDefinition(Definition("BBB", "21", "1000", "10"));
  folder.AddDefinition(Definition("CCC", "29C", "0", "0"));
  // Folder path with a trailing separator, so file names can be appended straight to it.
  const std::string path = QFile::encodeName(folder.Path() + QLatin1Char('/')).toStdString();
  QVERIFY(SaveBinaryFile(path + "vnklodr.dat", {"CCC", "BBB"}));
  AdminSettings settings;
  // Index 1 refers to the stored order, where it is "BBB 21", not to BBB's place among the files.
  settings.iSelIndex = 1;
  settings.geometry = {10, 10, 464, 877};
  QVERIFY(SaveAdminFile(path, settings));
  // An empty BBB-21.hfl beside BBB's definition. The panels below expect "File=Y" for BBB, the
  // chip that has one.
  QFile(folder.FilePath(QStringLiteral("BBB-21.hfl"))).open(QIODevice::WriteOnly);

  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  QCOMPARE(Items(*form), (QStringList{"CCC 29C", "BBB 21", "AAA 67"}));
  QCOMPARE(Selected(*form), 1);
  const QStringList panels = {Panel(*form, 0), Panel(*form, 1), Panel(*form, 2), Panel(*form, 3), Panel(*form, 4),
                              Panel(*form, 5), Panel(*form, 6), Panel(*form, 7), Panel(*form, 8)};
  // The first four panels carry BBB's fields: ROM start 1000, the fixed 400 and 0, and RAM size
  // 10. The last panel is the note.
  QCOMPARE(panels, (QStringList{"1000", "400", "0", "10", "Gto=N", "BS Ini=N", "BS=230", "File=Y", "note"}));
  QVERIFY(Enabled(*form, "RRbutt"));
  QVERIFY(Enabled(*form, "WDbutt"));
  QVERIFY(Enabled(*form, "delSB"));

  // The user picks another one.
  auto* selector = Control<QComboBox>(*form, "romCB");
  // setCurrentIndex alone does not emit activated, which Qt sends only on a user's choice. The
  // signal is therefore emitted by hand, so the handler a real pick would run is the one under
  // test.
  selector->setCurrentIndex(0);
  emit selector->activated(0);
  QCOMPARE(Panel(*form, 0), QStringLiteral("0"));
  // CCC has RAM size 0, and "WDbutt" goes off with it, whereas BBB with size 10 had it on.
  QVERIFY(!Enabled(*form, "WDbutt"));
  // The catalogue's current parameters follow the pick as well, not only the panels.
  QCOMPARE(form->RomCatalogue().Params().sCalcModel, std::string("29C"));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void CatalogueCommandsTest::emptyFolderSaysSoAndOffersOnlyAdd() {
  ProgramFolder folder;
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  // Starting on an empty folder, the first box shown must be the plain "No ROM files found"
  // message.
  QCOMPARE(MessageScript::Shown().front(), (ShownBox{BoxKind::Message, "No ROM files found"}));
  QVERIFY(Items(*form).isEmpty());
  // Each command that needs a chosen chip must be disabled. The name is passed as the failure text
  // so a failing pass of the loop says which control it was.
  for (const char* name : {"delSB", "modSB", "RRbutt", "WDbutt", "listOpsSB"}) QVERIFY2(!Enabled(*form, name), name);
  // With nothing to order, no dialog opens and no handler is registered for one.
  Click(*form, "orderSB");  // nothing to order: no dialog
  // A click on the disabled modify button must change nothing, because Qt does not deliver mouse
  // clicks to a disabled widget.
  Click(*form, "modSB");
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void CatalogueCommandsTest::addFirstDefinitionThroughTheDialog() {
  ProgramFolder folder;
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  // This handler is registered before the add click that opens the dialog. It fills the dialog in
  // as a user would and presses OK, which is "SpeedButton1".
  WhenModalOpens<TromedFM>([](TromedFM& dialog) {
    // Typed in lower case; the file name and entry below expect it upper-cased as "1LF2-0301".
    QTest::keyClicks(Edit(dialog, "romnamEdit"), "1lf2-0301");
    Control<QComboBox>(dialog, "calModCB")->setCurrentIndex(13);  // 67
    QTest::keyClicks(Edit(dialog, "romStrtEdit"), "0");
    QTest::keyClicks(Edit(dialog, "ramStrtEdit"), "0");
    Click(dialog, "SpeedButton1");
  });
  Click(*form, "addSB");
  // The file name pairs the name and model as NAME-MODEL.rdf.
  QCOMPARE(DefinitionFiles(folder), QStringList{"1LF2-0301-67.rdf"});
  QCOMPARE(Items(*form), QStringList{"1LF2-0301 67"});
  QCOMPARE(Selected(*form), 0);
  for (const char* name : {"delSB", "modSB", "RRbutt", "WDbutt"}) QVERIFY2(Enabled(*form, name), name);
  // After the first definition is added, the catalogue listing with its header appears in the log.
  QVERIFY(LogLines(*form).contains(QString::fromLatin1(kListingHeader)));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void CatalogueCommandsTest::shiftAddClonesTheSelection() {
  ProgramFolder folder;
  folder.AddDefinition(Definition("AAA", "67", "400", "0"));
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  // Entry 0 is selected so Shift + add has a record to clone.
  ChooseChip(*form, 0);
  std::string shown;
  WhenModalOpens<TromedFM>([&shown](TromedFM& dialog) {
    // Records the record the dialog opened with, before anything is typed.
    shown = DefinitionLine(dialog.getRomData());
    QTest::keyClicks(Edit(dialog, "romnamEdit"), "bbb");
    Click(dialog, "SpeedButton1");
  });
  Click(*form, "addSB", Qt::ShiftModifier);
  // The clone is AAA's line with the name emptied. Model, ROM start, note and every other field
  // are kept.
  QCOMPARE(shown, std::string("~67~400~400~0~0~0~0~230~-1~note~0~0~0~"));
  // "bbb" becomes "BBB", and the new entry is added after AAA and selected at index 1.
  QCOMPARE(Items(*form), (QStringList{"AAA 67", "BBB 67"}));
  QCOMPARE(Selected(*form), 1);

  // Without Shift the dialog opens empty.
  WhenModalOpens<TromedFM>([&shown](TromedFM& dialog) {
    shown = DefinitionLine(dialog.getRomData());
    // SpeedButton2 is Cancel, so this pass only inspects the empty dialog's record.
    Click(dialog, "SpeedButton2");
  });
  Click(*form, "addSB");
  // The plain add dialog starts with empty name, model and ROM start, "0400" as the word size and
  // "10" as the RAM size, the same defaults ChipDialogTest::controlsAsDesigned checks.
  QCOMPARE(shown, std::string("~~~0400~~10~0~0~230~-1~~0~0~0~"));
  QCOMPARE(Items(*form).size(), 2);
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void CatalogueCommandsTest::modifyToAnotherModelMovesTheFile() {
  ProgramFolder folder;
  folder.AddDefinition(Definition("AAA", "67", "0", "0"));
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  ChooseChip(*form, 0);
  WhenModalOpens<TromedFM>([](TromedFM& dialog) {
    // Index 1 of the dialog's model list is 21.
    Control<QComboBox>(dialog, "calModCB")->setCurrentIndex(1);  // 21
    Click(dialog, "SpeedButton1");
  });
  Click(*form, "modSB");
  // Changing the model renames the file: AAA-67.rdf is gone and AAA-21.rdf is the only definition
  // left.
  QCOMPARE(DefinitionFiles(folder), QStringList{"AAA-21.rdf"});
  QCOMPARE(Items(*form), QStringList{"AAA 21"});
  QCOMPARE(Selected(*form), 0);
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void CatalogueCommandsTest::deleteAsksFirst() {
  ProgramFolder folder;
  folder.AddDefinition(Definition("AAA", "67", "0", "0"));
  folder.AddDefinition(Definition("BBB", "67", "0", "0"));
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  // BBB is selected so that the confirmation names it.
  ChooseChip(*form, 1);
  // The first answer is No, which must leave both entries. The second answer below is Yes.
  MessageScript::Expect(BoxKind::YesNo, false);
  Click(*form, "delSB");
  QCOMPARE(Items(*form).size(), 2);
  MessageScript::Expect(BoxKind::YesNo, true);
  Click(*form, "delSB");
  // The confirmation separates its lines with "\r\r" and ends with the entry's "NAME MODEL".
  QCOMPARE(MessageScript::Shown().back().text, std::string("CONFIRM!\r\rContinue and delete ROM data for: BBB 67?"));
  QCOMPARE(Items(*form), QStringList{"AAA 67"});
  // Once the entry at index 1 is gone, the selection moves to the one left at index 0.
  QCOMPARE(Selected(*form), 0);
  QCOMPARE(DefinitionFiles(folder), QStringList{"AAA-67.rdf"});
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void CatalogueCommandsTest::pastedLineBreakInTheNoteIsRefused() {
  ProgramFolder folder;
  folder.AddDefinition(Definition("AAA", "67", "0", "0"));
  ScriptedBoxes boxes;
  {
    auto form = StartForm2(folder);
    ChooseChip(*form, 0);
    MessageScript::Expect(BoxKind::Message);
    QString focused;
    WhenModalOpens<TromedFM>([&focused](TromedFM& dialog) {
      QLineEdit* note = Edit(dialog, "noteEdit");
      note->selectAll();
      // The new note text comes from the clipboard, as a user's paste would, with a line break
      // inside it.
      QGuiApplication::clipboard()->setText(QStringLiteral("PCB A\nrev B"));
      note->paste();
      Click(dialog, "SpeedButton1");
      // Focus is read between the two OKs, because the refused first OK must leave it on the note
      // before the second OK closes the dialog.
      focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
      // With the break replaced by a space, the second OK is accepted.
      note->setText(QStringLiteral("PCB A rev B"));
      Click(dialog, "SpeedButton1");
    });
    Click(*form, "modSB");
    QCOMPARE(MessageScript::Shown().back().text, std::string(kNoteControlMessage));
    QCOMPARE(focused, QStringLiteral("noteEdit"));
  }
  // The next start finds the definition whole, with the note as corrected.
  auto form = StartForm2(folder);
  QCOMPARE(Items(*form), QStringList{"AAA 67"});
  // The stored line keeps all of AAA's other fields and only carries the corrected note.
  QCOMPARE(DefinitionLine(form->RomCatalogue().romDataList().front()), std::string("AAA~67~0~400~0~0~0~0~230~-1~PCB A rev B~0~0~0~"));
  QVERIFY(!LogLines(*form).contains(QStringLiteral("ERROR: ROM data file(s) has errors")));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void CatalogueCommandsTest::deletingTheLastDefinitionDisablesTheChipCommands() {
  ProgramFolder folder;
  folder.AddDefinition(Definition("AAA", "67", "0", "10"));
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  ChooseChip(*form, 0);
  // Commands that need a chip; all of them are on while AAA exists.
  const char* const chipCommands[] = {"RRbutt", "WDbutt", "listOpsSB", "delSB", "modSB"};
  for (const char* name : chipCommands) QVERIFY2(Enabled(*form, name), name);
  MessageScript::Expect(BoxKind::YesNo, true);
  Click(*form, "delSB");
  QVERIFY(Items(*form).isEmpty());
  for (const char* name : chipCommands) QVERIFY2(!Enabled(*form, name), name);
  // With no entries left, the parameters still hold the deleted chip's RAM size. The field "10"
  // reads as hex 0x10, which is 16.
  QCOMPARE(form->RomCatalogue().Params().iRamSize, 0x10);  // the deleted chip's, unused
  // Add stays enabled, so the user can start a new catalogue.
  QVERIFY(Enabled(*form, "addSB"));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void CatalogueCommandsTest::leftoversOfInterruptedSavesGoAtStart() {
  ProgramFolder folder;
  folder.AddDefinition(Definition("AAA", "67", "0", "0"));
  // Both names have the shape of an interrupted save: a leading dot, the target name, ".tmp-" and
  // a suffix.
  const QString stale = QStringLiteral(".AAA-67.rdf.tmp-Ab12Cd");
  const QString fresh = QStringLiteral(".vnt.dat.tmp-Zz09aA");  // a save that may be running
  folder.CreateFile(stale);
  folder.CreateFile(fresh);
  QFile old(folder.FilePath(stale));
  QVERIFY(old.open(QIODevice::ReadWrite));
  // The stale file is backdated by two minutes, while the fresh one keeps the current time. Per
  // the checks below, start-up removes only the older one.
  QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
  old.close();
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  QVERIFY(!QFile::exists(folder.FilePath(stale)));
  QVERIFY(QFile::exists(folder.FilePath(fresh)));
  // The real definition beside them is left alone.
  QCOMPARE(DefinitionFiles(folder), QStringList{"AAA-67.rdf"});
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void CatalogueCommandsTest::reorderKeepsTheSelection() {
  ProgramFolder folder;
  for (const char* name : {"AAA", "BBB", "CCC"}) folder.AddDefinition(Definition(name, "67", "0", "0"));
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  // AAA is selected before reordering, so the test can follow where it ends up.
  ChooseChip(*form, 0);
  WhenModalOpens<TorderFM>([](TorderFM& dialog) {
    auto* left = Control<QListWidget>(dialog, "ListBox1");
    // Clicks the third item, CCC, in the dialog's left list. The result below shows that this
    // brings CCC to the front. processEvents lets the click's handling finish before OK.
    QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, left->visualItemRect(left->item(2)).center());
    QCoreApplication::processEvents();
    Click(dialog, "okSB");
  });
  Click(*form, "orderSB");
  QCOMPARE(Items(*form), (QStringList{"CCC 67", "AAA 67", "BBB 67"}));
  // AAA, which was selected before, is still selected, now at index 1.
  QCOMPARE(Selected(*form), 1);
  TextList order;
  // The new order is written to vnklodr.dat, the file the start-up test seeds to set the stored
  // order.
  QVERIFY(LoadBinaryFile(QFile::encodeName(folder.FilePath(QStringLiteral("vnklodr.dat"))).toStdString(), order));
  QCOMPARE(order, (TextList{"CCC", "AAA", "BBB"}));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void CatalogueCommandsTest::listAppendsTheCatalogue() {
  ProgramFolder folder;
  // A raw line instead of Definition, so every field of the listing row is set by the test.
  folder.AddDefinition("1818-0229~67~0~400~0~10~0~0~230~0~PCB A~0~0~0~");
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  // The log is cleared so that only what the list command adds is compared.
  form->Log().Clear();
  // On the main window, "SpeedButton1" is the list command; the chip dialog uses the same object
  // name for its OK.
  Click(*form, "SpeedButton1");
  // The listing is a blank line, the header, one row per definition and a blank line. Fields
  // holding 0 are printed as "N", and 230 is printed as is.
  QCOMPARE(LogLines(*form),
           (QStringList{"", QString::fromLatin1(kListingHeader),
                        "1818-0229  67    0      400  0      10   N       N       230     N    N     N   N    PCB A", ""}));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

// A known chips table of our own beside the program, with a damaged line.
void WriteKnownChips(const ProgramFolder& folder) {
  QFile file(folder.FilePath(QStringLiteral("known_chips.txt")));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("# model part kind rom words bank ram size sha256 from\n"
             "25  1818-0153 ROM/anode 0   400 - - -  - dump\n"
             "25  1818-0154 ROM       400 400 - - -  - dump+source\n"
             "25  1818-0155 ROM       800\n"
             "97  1818-0229 ROM/RAM   400 400 1 20 10 - source\n"
             "97  1818-0550 ROM/RAM   400 400 0 0  10 - source\n"
             "33C -         ROM/RAM   400 400 - - -  - source\n");
}

// Gathers every column text of one top-level row, so whole rows can be compared joined with "|".
QStringList PartRow(const QTreeWidget& parts, int row) {
  QStringList columns;
  const QTreeWidgetItem* item = parts.topLevelItem(row);
  for (int i = 0; i < parts.columnCount(); ++i) columns << item->text(i);
  return columns;
}

// Returns the file's first line, or an empty string when the file cannot be loaded or holds no
// line.
QString ReadDefinitionFile(const ProgramFolder& folder, const char* name) {
  TextList lines;
  if (!LoadBinaryFile(QFile::encodeName(folder.FilePath(QString::fromLatin1(name))).toStdString(), lines)) return {};
  return lines.empty() ? QString() : QString::fromStdString(lines.front());
}

void CatalogueCommandsTest::addKnownChipsAddsTheTickedPartsOfAModel() {
  ProgramFolder folder;
  WriteKnownChips(folder);
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  // The damaged table line is reported at start-up by its line number and field count.
  QVERIFY(LogLines(*form).contains(QStringLiteral("Known chips, line 4 left out: it has 4 fields, not 10")));

  QStringList models;
  QStringList rows;
  bool modelHasFocus = false;
  WhenModalOpens<KnownChipsDialog>([&](KnownChipsDialog& dialog) {
    auto* model = Control<QComboBox>(dialog, "modelCB");
    auto* parts = Control<QTreeWidget>(dialog, "partsList");
    // The model combo must have focus when the dialog opens, so typing picks a model at once.
    modelHasFocus = dialog.focusWidget() == model;
    for (int i = 0; i < model->count(); ++i) models << model->itemText(i);
    // Typing "9" selects "97" through the combo's keyboard search. The parts list then holds only
    // 97's two parts.
    QTest::keyClick(model, Qt::Key_9);  // typing selects the model
    // Rows are read after the model changes, so they show the 97 parts.
    for (int row = 0; row < parts->topLevelItemCount(); ++row) rows << PartRow(*parts, row).join(QLatin1Char('|'));
    // Rows start ticked, as the next test's plain OK shows. Unticking the 1818-0550 row leaves
    // only 1818-0229 to add.
    parts->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    QTest::keyClick(model, Qt::Key_Return);  // OK is the default button
  });
  // Ctrl+Shift+A on the main window opens the known chips dialog.
  QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);

  QVERIFY(modelHasFocus);
  // Models appear sorted and each appears once; 33C is listed even though its row has "-" for a
  // part.
  QCOMPARE(models, (QStringList{"25", "33C", "97"}));  // the 33C block without a part of its own too
  // ROM 400 is shown as "0400". RAM 20 and size 10 give "20, 16 registers", the size read as hex.
  // The "-" in the hash column shows as "none".
  QCOMPARE(rows, (QStringList{"1818-0229|ROM/RAM|0400|1|20, 16 registers|none",
                              "1818-0550|ROM/RAM|0400|0|00, 16 registers|none"}));
  QCOMPARE(DefinitionFiles(folder), QStringList{"1818-0229-97.rdf"});
  // The 1818-0229 row has ROM 400 in bank 1, and the written start is 10400. The note is "known
  // chip".
  QCOMPARE(ReadDefinitionFile(folder, "1818-0229-97.rdf"),
           QStringLiteral("1818-0229~97~10400~400~20~10~-1~-1~230~-1~known chip~0~0~0~"));
  QCOMPARE(Items(*form), QStringList{"1818-0229 97"});
  QCOMPARE(Selected(*form), 0);
  QVERIFY(LogLines(*form).contains(QString::fromLatin1(kListingHeader)));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void CatalogueCommandsTest::addKnownChipsLeavesAPartThatIsThere() {
  ProgramFolder folder;
  WriteKnownChips(folder);
  folder.AddDefinition(Definition("1818-0154", "25", "400", "0"));
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  WhenModalOpens<KnownChipsDialog>([](KnownChipsDialog& dialog) {
    // Pressing OK with no other input adds the ticked parts of the first model, 25.
    QTest::mouseClick(Control<QPushButton>(dialog, "okButton"), Qt::LeftButton);
  });
  QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);

  // Only 1818-0153 is added: 1818-0155 was dropped as damaged, and 1818-0154 exists already.
  QCOMPARE(DefinitionFiles(folder), (QStringList{"1818-0153-25.rdf", "1818-0154-25.rdf"}));
  QCOMPARE(ReadDefinitionFile(folder, "1818-0153-25.rdf"),
           QStringLiteral("1818-0153~25~0~400~0~0~-1~0~230~-1~known chip~0~0~-1~"));
  // The existing definition's line is not rewritten with the table's values.
  QCOMPARE(ReadDefinitionFile(folder, "1818-0154-25.rdf"), QString::fromStdString(Definition("1818-0154", "25", "400", "0")));
  // The new entry is added after the one already in the catalogue.
  QCOMPARE(Items(*form), (QStringList{"1818-0154 25", "1818-0153 25"}));
  QVERIFY(LogLines(*form).contains(QStringLiteral("1818-0154 25 is in the catalogue already and stays as it is")));

  // Cancel adds nothing.
  WhenModalOpens<KnownChipsDialog>([](KnownChipsDialog& dialog) { dialog.reject(); });
  QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(Items(*form), (QStringList{"1818-0154 25", "1818-0153 25"}));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void CatalogueCommandsTest::addKnownChipsWithoutATableSaysSo() {
  ProgramFolder folder;
  folder.AddDefinition(Definition("AAA", "67", "0", "0"));
  ScriptedBoxes boxes;
  auto form = StartForm2(folder);
  MessageScript::Expect(BoxKind::Message);
  // The folder has no known_chips.txt, so the shortcut shows kNoKnownChipsMessage instead of the
  // dialog, and the catalogue stays as it was.
  QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(MessageScript::Shown().back(), (ShownBox{BoxKind::Message, kNoKnownChipsMessage}));
  QCOMPARE(Items(*form), QStringList{"AAA 67"});
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

VANTREL_GUI_TEST_MAIN(CatalogueCommandsTest)
#include "catalogue_commands_test.moc"
