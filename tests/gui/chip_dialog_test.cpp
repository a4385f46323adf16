// The "ROM Chip Edit" dialog with scripted input: its controls as designed,
// upper-case typing, OK that checks and focuses, clone and modify filling.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "app/chip_dialog.h"
#include "catalogue/definition_line.h"
#include "gui_support.h"

using namespace vantrel;
using namespace vantrel::gui_test;

namespace {

// The first line, model 67, is the one the duplicate checks and the modify and clone tests use.
// "ODD" has model 99, which the dialog's list lacks, plus fields such as "x" and empty text.
const TextList kCatalogueLines = {"1818-0229~67~0~400~0~10~-1~0~230~0~PCB A~-1~0~0~",
                                  "ODD~99~10~20~0~0~0~-1~3FF~-1~~x~~1~"};
// Both lines are parsed into the records the dialog takes as its catalogue.
const DefinitionList kCatalogue = {DefinitionOfLine(kCatalogueLines[0]), DefinitionOfLine(kCatalogueLines[1])};

QLineEdit* Edit(const QWidget& dialog, const char* name) { return Control<QLineEdit>(dialog, name); }

// OK is the "SpeedButton1" tool button; it takes no focus, so clicking it leaves focus where the
// dialog's checks put it.
void ClickOk(TromedFM& dialog) { QTest::mouseClick(Control<QToolButton>(dialog, "SpeedButton1"), Qt::LeftButton); }

}  // namespace

class ChipDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsAsDesigned();
  void typingIsUpperCaseExceptTheNote();
  void okChecksShowsTheMessageAndFocusesTheControl_data();
  void okChecksShowsTheMessageAndFocusesTheControl();
  void validNewDefinitionCloses();
  void modifyShowsTheRecordAndKeepsItsIndex();
  void cloneKeepsAllButTheName();
  void cancelNeverChecks();
  void aLongerNoteIsShownWholeAndKeptUntilEdited();
  void noCaptionIsCut_data();
  void noCaptionIsCut();
};

void ChipDialogTest::controlsAsDesigned() {
  QtMessageBoxes messages(nullptr);
  // No parent and an empty catalogue, so every control keeps its starting state.
  TromedFM dialog(nullptr, {}, messages);
  dialog.show();
  QCOMPARE(dialog.windowTitle(), QStringLiteral("ROM Chip Edit"));
  // 417 x 381, wider only as far as a wider stand-in font needs (below).
  QCOMPARE(dialog.height(), 381);
  QVERIFY(dialog.width() >= 417);
  QCOMPARE(dialog.toolTip(), QStringLiteral("ROM IC requires +6V to operate"));

  struct EditCase {
    const char* name;
    QPoint at;
    const char* caption;
    const char* hint;
    int maxLength;
    const char* text;
  };
  // Each row gives object name, position, label caption, tool tip, maximum length and starting
  // text. Only word size, RAM size and bank switch instruction start filled in.
  const EditCase edits[] = {
      {"romnamEdit", {20, 28}, "ROM Name", "Eg 1818-0229", 10, ""},
      {"romStrtEdit", {20, 76}, "ROM Start Address", "HEX Value eg. 0400", 10, ""},
      {"romSizeEdit", {245, 76}, "ROM Word Size", "HEX Value eg. 0400", 10, "0400"},
      {"ramStrtEdit", {20, 124}, "RAM Start Address", "HEX Value eg. 10", 10, ""},
      {"ramSizeEdit", {245, 124}, "RAM Size", "HEX Value eg. 10", 10, "10"},
      {"bsInstrEdit", {20, 259}, "Bank Switch Instruction", "Microcode value Eg HEX 230", 10, "230"},
      {"noteEdit", {20, 307}, "PCB Code / Note", "Add a note", 20, ""},
  };
  for (const EditCase& e : edits) {
    const QLineEdit* edit = Edit(dialog, e.name);
    QVERIFY2(edit, e.name);
    QCOMPARE(edit->pos(), e.at);
    QCOMPARE(edit->toolTip(), QString::fromLatin1(e.hint));
    QCOMPARE(edit->maxLength(), e.maxLength);
    QCOMPARE(edit->text(), QString::fromLatin1(e.text));
    // Each edit's label has the edit's name with "Label" appended, and it must sit above the edit.
    const auto* label = Control<QLabel>(dialog, (std::string(e.name) + "Label").c_str());
    QCOMPARE(label->text(), QString::fromLatin1(e.caption));
    QVERIFY(label->y() < edit->y());
  }
  const auto* models = Control<QComboBox>(dialog, "calModCB");
  QCOMPARE(models->pos(), QPoint(245, 28));
  // 18 models from "19C" to "97", with none selected, so OK on an untouched model fails.
  QCOMPARE(models->count(), 18);
  QCOMPARE(models->itemText(0), QStringLiteral("19C"));
  QCOMPARE(models->itemText(17), QStringLiteral("97"));
  QCOMPARE(models->currentIndex(), -1);
  QCOMPARE(Control<QLabel>(dialog, "Label1")->text(), QStringLiteral("Calculator Model"));
  QCOMPARE(Control<QLabel>(dialog, "Label2")->text(), QStringLiteral("ROM Read Voltages"));

  struct CheckCase {
    const char* name;
    QPoint at;
    const char* caption;
  };
  const CheckCase checks[] = {{"bankSwCB", {20, 155}, "Requires Bank Switch at start"},
                              {"gotoCB", {245, 155}, "IF Goto code enabled"},
                              {"toglbsCB", {20, 184}, "Toggles Bank Switch"},
                              {"rst1014CB", {245, 184}, "Reset between 1000 13FF"},
                              {"rom0CB", {20, 213}, "ROM 0 Type"}};
  for (const CheckCase& c : checks) {
    const auto* check = Control<QCheckBox>(dialog, c.name);
    QCOMPARE(check->pos(), c.at);
    QCOMPARE(check->text(), QString::fromLatin1(c.caption));
    QVERIFY(!check->isChecked());
    QVERIFY(!check->toolTip().isEmpty());
  }
  QVERIFY(Control<QRadioButton>(dialog, "vNegRB")->isChecked());
  QCOMPARE(Control<QRadioButton>(dialog, "vNegRB")->text(), QStringLiteral("-12V   6V"));
  QCOMPARE(Control<QRadioButton>(dialog, "vGndRB")->text(), QStringLiteral("GND   +6V"));
  QCOMPARE(Control<QRadioButton>(dialog, "vGndRB")->pos(), QPoint(245, 282));
  // Neither tool button takes focus, which is why the focus assertions after a click see the
  // control the check focused.
  for (const char* name : {"SpeedButton1", "SpeedButton2"}) QCOMPARE(Control<QToolButton>(dialog, name)->focusPolicy(), Qt::NoFocus);
  QCOMPARE(Control<QToolButton>(dialog, "SpeedButton1")->geometry(), QRect(206, 341, 91, 28));
  QCOMPARE(Control<QToolButton>(dialog, "SpeedButton2")->text(), QStringLiteral("Cancel"));

  const char* const tabOrder[] = {"romnamEdit", "calModCB", "romStrtEdit", "romSizeEdit", "ramStrtEdit",
                                  "ramSizeEdit", "bankSwCB", "gotoCB", "toglbsCB", "rst1014CB",
                                  "rom0CB", "bsInstrEdit", "vNegRB", "vGndRB", "noteEdit"};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
    // Steps along the focus chain from each listed control and skips widgets without Tab focus,
    // such as labels and the tool buttons. The next one must be the following entry.
    QWidget* next = Control<QWidget>(dialog, tabOrder[i - 1])->nextInFocusChain();
    while (!(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    QCOMPARE(next->objectName(), QString::fromLatin1(tabOrder[i]));
  }
}

void ChipDialogTest::typingIsUpperCaseExceptTheNote() {
  QtMessageBoxes messages(nullptr);
  TromedFM dialog(nullptr, {}, messages);
  dialog.show();
  // Typed in lower case, the name is shown in upper case.
  QTest::keyClicks(Edit(dialog, "romnamEdit"), "ab-1x");
  QCOMPARE(Edit(dialog, "romnamEdit")->text(), QStringLiteral("AB-1X"));
  // The limit of 10 stops input: "AB-1X" plus "toolongname" ends at 10 characters.
  QTest::keyClicks(Edit(dialog, "romnamEdit"), "toolongname");
  QCOMPARE(Edit(dialog, "romnamEdit")->text().size(), 10);
  Edit(dialog, "romStrtEdit")->clear();
  // Five hex digits are taken as typed, only upper-cased; typing does no range check.
  QTest::keyClicks(Edit(dialog, "romStrtEdit"), "1ffff");
  QCOMPARE(Edit(dialog, "romStrtEdit")->text(), QStringLiteral("1FFFF"));
  // The note is the one edit that keeps the case it was typed in.
  QTest::keyClicks(Edit(dialog, "noteEdit"), "pcb a, rev b");
  QCOMPARE(Edit(dialog, "noteEdit")->text(), QStringLiteral("pcb a, rev b"));
}

// Each row sets name, model index, ROM start and note, then names the expected message and the
// control that must hold focus. Each row passes the checks that fail in earlier rows, so it
// reaches a later one.
void ChipDialogTest::okChecksShowsTheMessageAndFocusesTheControl_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("model");
  QTest::addColumn<QString>("romStart");
  QTest::addColumn<QString>("note");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("focus");
  QTest::newRow("untouched") << "" << -1 << "" << "" << "ERROR: Invalid ROM Name" << "romnamEdit";
  QTest::newRow("no model") << "ABC" << -1 << "" << "" << "ERROR: No calculator model selected" << "calModCB";
  // Index 13 is 67. Together with "1818-0229" it matches the first catalogue line.
  QTest::newRow("name and model exist") << "1818-0229" << 13 << "" << ""
                                        << "ERROR: ROM Name exists for this calculator model" << "romnamEdit";
  QTest::newRow("empty ROM start") << "ABC" << 13 << "" << "" << "ERROR: Invalid ROM start address" << "romStrtEdit";
  // With ROM start "0", the tilde in the note is the first thing that fails.
  QTest::newRow("~ in the note") << "ABC" << 13 << "0" << "a~b" << QString::fromLatin1(kNoteTildeMessage) << "noteEdit";
}

void ChipDialogTest::okChecksShowsTheMessageAndFocusesTheControl() {
  QFETCH(QString, name);
  QFETCH(int, model);
  QFETCH(QString, romStart);
  QFETCH(QString, note);
  QFETCH(QString, message);
  QFETCH(QString, focus);
  ScriptedBoxes boxes;
  // Exactly one message is scripted for the refused OK.
  MessageScript::Expect(BoxKind::Message);
  QtMessageBoxes messages(nullptr);
  TromedFM dialog(nullptr, kCatalogue, messages);
  dialog.show();
  Edit(dialog, "romnamEdit")->setText(name);
  Control<QComboBox>(dialog, "calModCB")->setCurrentIndex(model);
  Edit(dialog, "romStrtEdit")->setText(romStart);
  // RAM start is set to 0 in every row, so it is never the failing field.
  Edit(dialog, "ramStrtEdit")->setText(QStringLiteral("0"));
  Edit(dialog, "noteEdit")->setText(note);

  ClickOk(dialog);

  // A refused OK keeps the dialog open with its result still Rejected.
  QVERIFY(dialog.isVisible());
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  QCOMPARE(QString::fromStdString(MessageScript::Shown().back().text), message);
  QCOMPARE(dialog.focusWidget()->objectName(), focus);
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void ChipDialogTest::validNewDefinitionCloses() {
  ScriptedBoxes boxes;
  MessageScript::Expect(BoxKind::Message);
  QtMessageBoxes messages(nullptr);
  TromedFM dialog(nullptr, kCatalogue, messages);
  dialog.show();
  QTest::keyClicks(Edit(dialog, "romnamEdit"), "1lf2-0301");
  Control<QComboBox>(dialog, "calModCB")->setCurrentIndex(4);  // 29C
  QTest::keyClicks(Edit(dialog, "romStrtEdit"), "0010");
  QTest::keyClicks(Edit(dialog, "ramStrtEdit"), "00");
  Edit(dialog, "ramSizeEdit")->setText(QStringLiteral("11"));
  // The first OK fails on RAM size 11, the one scripted message, and the dialog stays open.
  ClickOk(dialog);
  // The texts that passed are shown rewritten, the failing one as typed.
  QCOMPARE(Edit(dialog, "romStrtEdit")->text(), QStringLiteral("10"));
  QCOMPARE(Edit(dialog, "romSizeEdit")->text(), QStringLiteral("400"));
  QCOMPARE(Edit(dialog, "ramStrtEdit")->text(), QStringLiteral("0"));
  QCOMPARE(Edit(dialog, "ramSizeEdit")->text(), QStringLiteral("11"));
  QVERIFY(dialog.isVisible());

  // With RAM size 0 and the other choices below, the second OK is accepted.
  Edit(dialog, "ramSizeEdit")->setText(QStringLiteral("0"));
  Control<QRadioButton>(dialog, "vGndRB")->setChecked(true);
  Control<QCheckBox>(dialog, "rom0CB")->setChecked(true);
  QTest::keyClicks(Edit(dialog, "noteEdit"), "Pcb 3");
  ClickOk(dialog);
  QVERIFY(!dialog.isVisible());
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  // The name is upper-cased and the rewritten values are stored. The ticked ROM 0 box appears as
  // -1 in the last field, while the unticked boxes are 0.
  QCOMPARE(DefinitionLine(dialog.getRomData()), std::string("1LF2-0301~29C~10~400~0~0~0~0~230~0~Pcb 3~0~0~-1~"));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void ChipDialogTest::modifyShowsTheRecordAndKeepsItsIndex() {
  ScriptedBoxes boxes;
  MessageScript::Expect(BoxKind::Message);
  QtMessageBoxes messages(nullptr);
  TromedFM modify(nullptr, kCatalogue, messages);
  // SetIndex before show loads record 0 into the controls, and Index reports it back.
  modify.SetIndex(0);
  modify.show();
  QCOMPARE(DefinitionLine(modify.getRomData()), kCatalogueLines[0]);
  QCOMPARE(modify.Index(), 0);
  ClickOk(modify);  // skips itself in the duplicate check
  QCOMPARE(modify.result(), int(QDialog::Accepted));

  TromedFM odd(nullptr, kCatalogue, messages);
  odd.SetIndex(1);
  odd.show();
  // Model 99 has no entry in the list, so none is selected, and OK later refuses with the no-model
  // message.
  QCOMPARE(Control<QComboBox>(odd, "calModCB")->currentIndex(), -1);
  QVERIFY(Control<QRadioButton>(odd, "vNegRB")->isChecked());
  QVERIFY(!Control<QCheckBox>(odd, "toglbsCB")->isChecked());
  QVERIFY(Control<QCheckBox>(odd, "rom0CB")->isChecked());
  ClickOk(odd);
  QCOMPARE(QString::fromStdString(MessageScript::Shown().back().text), QStringLiteral("ERROR: No calculator model selected"));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void ChipDialogTest::cloneKeepsAllButTheName() {
  ScriptedBoxes boxes;
  MessageScript::Expect(BoxKind::Message);
  QtMessageBoxes messages(nullptr);
  TromedFM dialog(nullptr, kCatalogue, messages);
  // doClone(0) copies record 0 but leaves Index at -1. The dialog then counts as new, and the
  // original name fails the duplicate check.
  dialog.doClone(0);
  dialog.show();
  QCOMPARE(dialog.Index(), -1);
  QCOMPARE(DefinitionLine(dialog.getRomData()), std::string("~67~0~400~0~10~-1~0~230~0~PCB A~-1~0~0~"));
  QTest::keyClicks(Edit(dialog, "romnamEdit"), "1818-0229");
  ClickOk(dialog);
  QCOMPARE(QString::fromStdString(MessageScript::Shown().back().text),
           QStringLiteral("ERROR: ROM Name exists for this calculator model"));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

void ChipDialogTest::cancelNeverChecks() {
  ScriptedBoxes boxes;
  QtMessageBoxes messages(nullptr);
  TromedFM dialog(nullptr, kCatalogue, messages);
  dialog.show();
  // Cancel closes with Rejected, and no box is scripted or expected.
  QTest::mouseClick(Control<QToolButton>(dialog, "SpeedButton2"), Qt::LeftButton);
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  QVERIFY(!dialog.isVisible());
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

// A note longer than the edit takes (a file written elsewhere) is shown and
// kept whole; once edited, OK holds the dialog's length with a message.
void ChipDialogTest::aLongerNoteIsShownWholeAndKeptUntilEdited() {
  // 35 characters, beyond the 20 the note edit allows.
  const std::string note = "PCB A, rev C, from the second batch";
  const DefinitionList catalogue = {DefinitionOfLine("1818-0229~67~0~400~0~10~-1~0~230~0~" + note + "~-1~0~0~")};
  ScriptedBoxes boxes;
  QtMessageBoxes messages(nullptr);
  TromedFM unchanged(nullptr, catalogue, messages);
  unchanged.SetIndex(0);
  unchanged.show();
  // Shown whole even though controlsAsDesigned finds a limit of 20.
  QCOMPARE(Edit(unchanged, "noteEdit")->text(), QString::fromStdString(note));
  // An untouched long note passes OK and is returned unchanged.
  ClickOk(unchanged);
  QCOMPARE(unchanged.result(), int(QDialog::Accepted));
  QCOMPARE(unchanged.getRomData().note, note);

  MessageScript::Expect(BoxKind::Message);
  TromedFM edited(nullptr, catalogue, messages);
  edited.SetIndex(0);
  edited.show();
  QLineEdit* noteEdit = Edit(edited, "noteEdit");
  noteEdit->setFocus();
  noteEdit->end(false);
  // One Backspace at the end edits the note, leaving 34 characters.
  QTest::keyClick(noteEdit, Qt::Key_Backspace);
  // The edited note is now over the limit, so OK refuses with the length message and keeps focus
  // on the note.
  ClickOk(edited);
  QVERIFY(edited.isVisible());
  QCOMPARE(QString::fromStdString(MessageScript::Shown().back().text),
           QStringLiteral("ERROR: PCB Code / Note takes at most 20 characters"));
  QCOMPARE(edited.focusWidget(), noteEdit);
  QCOMPARE(noteEdit->text(), QString::fromStdString(note.substr(0, note.size() - 1)));  // nothing is cut
  // Cut down to 12 characters, the note is accepted.
  noteEdit->setText(QStringLiteral("PCB A, rev C"));
  ClickOk(edited);
  QCOMPARE(edited.result(), int(QDialog::Accepted));
  QCOMPARE(edited.getRomData().note, std::string("PCB A, rev C"));
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
}

VANTREL_GUI_TEST_MAIN(ChipDialogTest)
#include "chip_dialog_test.moc"

void ChipDialogTest::noCaptionIsCut_data() {
  QTest::addColumn<double>("fontScale");
  // Rows for the designed font size and a font scaled by 1.25.
  QTest::newRow("designed size") << 1.0;
  QTest::newRow("fonts at 125%") << 1.25;
}

// Every caption fits its control, also when the fonts are set larger than
// designed (a 125% setting): the dialog then grows sideways.
void ChipDialogTest::noCaptionIsCut() {
  QFETCH(double, fontScale);
  QtMessageBoxes messages(nullptr);
  TromedFM dialog(nullptr, {}, messages);
  QFont font = dialog.font();
  // The scaled font is set before show, so the layout is computed with it.
  font.setPointSizeF(font.pointSizeF() * fontScale);
  dialog.setFont(font);
  dialog.show();
  // The height stays 381 at both scales; only the width may grow.
  QCOMPARE(dialog.height(), 381);
  for (QWidget* control : dialog.findChildren<QWidget*>()) {
    // Only buttons, which include tool, check and radio buttons, and labels carry captions. Every
    // other widget is skipped.
    if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QLabel*>(control)) continue;
    // The caption's size-hint width must fit in the control, and the control's x plus that width
    // must stay within the dialog. The failure text gives the name and both widths.
    QVERIFY2(control->sizeHint().width() <= control->width() && control->x() + control->sizeHint().width() <= dialog.width(),
             qPrintable(QStringLiteral("%1: %2 > %3").arg(control->objectName())
                            .arg(control->sizeHint().width()).arg(control->width())));
  }
}
