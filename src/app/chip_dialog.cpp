/*
 * Builds the fixed-size ROM chip editor, fills it from one definition of the catalogue's list or
 * with new-chip defaults, and hands the edited fields back as a definition record. The owner calls
 * SetIndex or doClone before exec; the first show then fills the model list and loads that record.
 * A clone drops its index and name, so it is checked as new. OK runs CheckData, which checks
 * lengths against the texts as loaded and then the catalogue's rules, shows the rewritten hex
 * texts, and on failure reports the message and focuses the control it names; FitCaptions lays the
 * two columns out again whenever the font changes.
 */
#include "app/chip_dialog.h"

#include <QEvent>
#include <QStyle>
#include <QValidator>
#include <algorithm>
#include <array>
#include <vector>

#include "catalogue/definition_record.h"
#include "platform/qt/fonts.h"
#include "platform/qt/latin1.h"
#include "platform/qt/make_control.h"
#include "app/window_placement.h"

namespace vantrel {
namespace {

constexpr QSize kClientSize(417, 381);
constexpr int kEditWidth = 150;
constexpr int kEditHeight = 23;
constexpr int kLabelAbove = 17;  // a labelled edit's caption sits this far above its box
constexpr int kCheckHeight = 21;
constexpr int kRightColumn = 245;

// Letters turn upper case as they are typed or pasted.
class UpperCase final : public QValidator {
 public:
  using QValidator::QValidator;
  // Accepts every input and rewrites it in place as upper case; the cursor position is left as it
  // is.
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

QLabel* MakeLabel(QWidget* parent, const char* name, QPoint at, const char* caption) {
  // The caption box is 40 pixels wider than an edit, 190 in all, and 15 high.
  auto* label = MakeControl<QLabel>(parent, name, {at.x(), at.y(), kEditWidth + 40, 15});
  label->setText(QString::fromLatin1(caption));
  return label;
}

// A labelled edit: the caption above the box, named after the edit.
QLineEdit* MakeLabelledEdit(QWidget* parent, const char* name, QPoint at, const char* caption, const char* hint,
                            int maxLength, bool upper) {
  auto* edit = MakeControl<QLineEdit>(parent, name, {at.x(), at.y(), kEditWidth, kEditHeight});
  // The label sits kLabelAbove above the edit, so an edit at y 28 has its caption at y 11. The
  // label is created unnamed and then named after the edit, as romnamEditLabel for romnamEdit.
  auto* label = MakeLabel(parent, "", {at.x(), at.y() - kLabelAbove}, caption);
  label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
  label->setBuddy(edit);
  edit->setToolTip(QString::fromLatin1(hint));
  edit->setMaxLength(maxLength);
  if (upper) edit->setValidator(new UpperCase(edit));
  return edit;
}

// A check box as wide as the room up to the right column or the dialog's edge,
// so that a wider stand-in font does not cut its caption short.
QCheckBox* MakeCheck(QWidget* parent, const char* name, QPoint at, const char* caption, const char* hint) {
  // A left-column box reaches to 2 pixels short of the right column, so one at x 20 is 223 wide. A
  // right-column box reaches to the dialog's edge, so one at x 245 is 170 wide.
  const int room = (at.x() < kRightColumn ? kRightColumn : kClientSize.width()) - at.x() - 2;
  auto* check = MakeControl<QCheckBox>(parent, name, {at.x(), at.y(), room, kCheckHeight});
  check->setText(QString::fromLatin1(caption));
  check->setToolTip(QString::fromLatin1(hint));
  return check;
}

QToolButton* MakeFlatButton(QWidget* parent, const char* name, QRect geometry, const char* caption, QIcon icon) {
  auto* button = MakeControl<QToolButton>(parent, name, geometry);
  button->setText(QString::fromLatin1(caption));
  button->setIcon(icon);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);  // reached by mouse only
  return button;
}

}  // namespace

TromedFM::TromedFM(QWidget* owner, const DefinitionList& romDataList, MessageBoxes& messages)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      romDataList_(romDataList),
      messages_(messages) {
  setObjectName(QStringLiteral("romedFM"));
  setWindowTitle(QStringLiteral("ROM Chip Edit"));
  setFont(DesignFont(QStringLiteral("Segoe UI"), 9));
  setToolTip(QStringLiteral("ROM IC requires +6V to operate"));
  setFixedSize(kClientSize);

  romnamEdit = MakeLabelledEdit(this, "romnamEdit", {20, 28}, "ROM Name", "Eg 1818-0229", kEditLength, true);
  Label1 = MakeLabel(this, "Label1", {245, 28 - kLabelAbove}, "Calculator Model");
  calModCB = MakeControl<QComboBox>(this, "calModCB", {245, 28, kEditWidth, kEditHeight});
  calModCB->setEditable(false);
  Label1->setBuddy(calModCB);
  romStrtEdit = MakeLabelledEdit(this, "romStrtEdit", {20, 76}, "ROM Start Address", "HEX Value eg. 0400", kEditLength, true);
  romSizeEdit = MakeLabelledEdit(this, "romSizeEdit", {245, 76}, "ROM Word Size", "HEX Value eg. 0400", kEditLength, true);
  ramStrtEdit = MakeLabelledEdit(this, "ramStrtEdit", {20, 124}, "RAM Start Address", "HEX Value eg. 10", kEditLength, true);
  ramSizeEdit = MakeLabelledEdit(this, "ramSizeEdit", {245, 124}, "RAM Size", "HEX Value eg. 10", kEditLength, true);
  bankSwCB = MakeCheck(this, "bankSwCB", {20, 155}, "Requires Bank Switch at start",
                       "If ROM start address is above $FFFF, may require Bank Switch to begin");
  gotoCB = MakeCheck(this, "gotoCB", {245, 155}, "IF Goto code enabled", "Go To after IF instruction is a ROM address");
  toglbsCB = MakeCheck(this, "toglbsCB", {20, 184}, "Toggles Bank Switch",
                       "Check if BankSwitch toggle everytime Bank Switch instruction executed");
  rst1014CB = MakeCheck(this, "rst1014CB", {245, 184}, "Reset between 1000 13FF",
                        "Check if ROM address resets to bank 0 for addresses 1000 - 13FF");
  rom0CB = MakeCheck(this, "rom0CB", {20, 213}, "ROM 0 Type", "Check if ROM is ROM 0 display type");
  bsInstrEdit = MakeLabelledEdit(this, "bsInstrEdit", {20, 259}, "Bank Switch Instruction", "Microcode value Eg HEX 230",
                                 kEditLength, true);
  Label2 = MakeLabel(this, "Label2", {245, 262 - kLabelAbove}, "ROM Read Voltages");
  vNegRB = MakeControl<QRadioButton>(this, "vNegRB", {245, 262, kEditWidth, 19});
  vNegRB->setText(QStringLiteral("-12V   6V"));
  vNegRB->setToolTip(QStringLiteral("ROM IC requires -12V and +6V to operate"));
  vGndRB = MakeControl<QRadioButton>(this, "vGndRB", {245, 282, kEditWidth, 19});
  vGndRB->setText(QStringLiteral("GND   +6V"));
  vGndRB->setToolTip(QStringLiteral("ROM IC requires +6V to operate"));
  noteEdit = MakeLabelledEdit(this, "noteEdit", {20, 307}, "PCB Code / Note", "Add a note",
                              kNoteEditLength, false);

  SpeedButton1 = MakeFlatButton(this, "SpeedButton1", {206, 341, 91, 28}, "OK",
                                style()->standardIcon(QStyle::SP_DialogOkButton));
  SpeedButton2 = MakeFlatButton(this, "SpeedButton2", {305, 340, 91, 28}, "Cancel",
                                style()->standardIcon(QStyle::SP_DialogCancelButton));
  connect(SpeedButton1, &QToolButton::clicked, this, &TromedFM::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TromedFM::SpeedButton2Click);

  const std::array<QWidget*, 15> tabOrder = {romnamEdit, calModCB, romStrtEdit, romSizeEdit, ramStrtEdit,
                                             ramSizeEdit, bankSwCB, gotoCB,     toglbsCB,    rst1014CB,
                                             rom0CB,      bsInstrEdit, vNegRB,  vGndRB,      noteEdit};
  // Chains the fifteen controls in reading order; the two flat buttons take no focus and so stay
  // out of the chain.
  for (std::size_t i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

  // FormCreate
  bNew = true;
  bClone = false;
  iIndex = -1;
  // Shows the new-chip fields and records them as loaded. The model list is still empty here, so
  // no model is selected until the user picks one or a record is loaded on first show.
  ShowFields(NewChipFields());
  FitCaptions();
  CentreOnScreen(*this);
}

// A stand-in font wider than the designed one, or fonts set larger than
// designed, would cut captions: the right column moves right until the left
// one fits, and the dialog grows until the right one does. With captions that
// fit, the dialog keeps its designed size and places.
void TromedFM::FitCaptions() {
  // The right-column controls are those at or past the column as it now stands, so a later call,
  // after another font change, finds controls that rightShift_ has already moved.
  const int column = kRightColumn + rightShift_;
  std::vector<QWidget*> right;
  int leftNeed = 0;
  for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const bool caption = qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control);
    if (control->x() >= column) {
      right.push_back(control);
    } else if (caption && control->x() < kRightColumn - 40) {  // not the OK and Cancel buttons
      // leftNeed is the right edge of the widest left caption plus 2; a caption at x 20 that wants
      // 240 pixels gives 262.
      leftNeed = std::max(leftNeed, control->x() + control->sizeHint().width() + 2);
    }
  }
  // With leftNeed 262 the shift is 17, so the right column moves from 245 to 262; captions that
  // fit give no shift.
  const int shift = std::max(0, leftNeed - kRightColumn);
  int rightNeed = kClientSize.width();
  for (QWidget* control : right) {
    // Undoes the previous shift and applies the new one, so repeated calls do not add up.
    control->move(control->x() - rightShift_ + shift, control->y());
    const bool caption = qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control);
    // rightNeed starts at the designed width of 417 and grows to the right edge of the widest
    // right caption plus 4, for example 436 for a 170-pixel caption at x 262.
    if (caption) rightNeed = std::max(rightNeed, control->x() + control->sizeHint().width() + 4);
  }
  rightShift_ = shift;
  for (QWidget* control : right) {
    // Right-column check boxes stretch to 2 pixels short of the new width.
    if (qobject_cast<QCheckBox*>(control)) control->resize(rightNeed - control->x() - 2, control->height());
  }
  for (QWidget* control : findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly)) {
    // Left-column check boxes stretch up to the moved right column, so one at x 20 is 240 wide
    // with a shift of 17.
    if (control->x() < kRightColumn - 40) control->resize(kRightColumn + shift - control->x() - 2, control->height());
  }
  // Only the width changes; the height stays at the designed 381.
  setFixedSize(rightNeed, kClientSize.height());
}

void TromedFM::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // A font change can widen captions, so the columns are fitted again.
  if (event->type() == QEvent::FontChange) FitCaptions();
}

void TromedFM::SetIndex(int I) { iIndex = I; }

// Marks the dialog as a clone of record I; FormActivate loads that record and then turns it into a
// new chip.
void TromedFM::doClone(int I) {
  bClone = true;
  iIndex = I;
}

void TromedFM::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormActivate runs after the base show handling on every show, but it acts only on the first.
  FormActivate();
}

void TromedFM::FormActivate() {
  if (!bNew) return;
  bNew = false;
  for (const std::string_view model : aCalcModels) calModCB->addItem(FromLatin1(model));
  // Adding items selects the first one, so clearing the selection leaves the model empty unless a
  // record sets it.
  calModCB->setCurrentIndex(-1);
  // Loads the record picked by SetIndex or doClone; with iIndex -1 the new-chip fields stay.
  setRomData(iIndex);
  if (bClone) {
    // The clone keeps every field of its source but the ROM name, and is checked as new.
    iIndex = -1;
    romnamEdit->clear();
  }
}

void TromedFM::setRomData(int I) {
  if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= romDataList_.size()) return;
  if (I < 0 || static_cast<std::size_t>(I) >= romDataList_.size()) return;
  iIndex = I;
  ShowFields(ChipFieldsFromRecord(romDataList_[static_cast<std::size_t>(I)]));
}

DefinitionRecord TromedFM::getRomData() const { return ChipRecord(Fields()); }

ChipFields TromedFM::Fields() const {
  ChipFields f;
  f.romName = ToLatin1(romnamEdit->text());
  // When no model is selected, the model text is empty.
  f.model = calModCB->currentIndex() >= 0 ? ToLatin1(calModCB->currentText()) : std::string();
  f.romStart = ToLatin1(romStrtEdit->text());
  f.romSize = ToLatin1(romSizeEdit->text());
  f.ramStart = ToLatin1(ramStrtEdit->text());
  f.ramSize = ToLatin1(ramSizeEdit->text());
  f.ifGoto = gotoCB->isChecked();
  f.initBS = bankSwCB->isChecked();
  f.bsInstr = ToLatin1(bsInstrEdit->text());
  // The voltage choice is stored only as whether -12V is picked; GND +6V is the other case.
  f.negVolts = vNegRB->isChecked();
  f.note = ToLatin1(noteEdit->text());
  f.bsToggle = toglbsCB->isChecked();
  f.reset1014 = rst1014CB->isChecked();
  f.rom0 = rom0CB->isChecked();
  return f;
}

namespace {

// An edit shows a longer loaded text whole: it takes as many characters as
// that text has.
void ShowWhole(QLineEdit* edit, const std::string& text, int length) {
  // The limit is set before the text because a QLineEdit cuts text longer than its limit. A loaded
  // text of 20 characters gets a limit of 20, whatever length says.
  edit->setMaxLength(std::max(length, static_cast<int>(text.size())));
  edit->setText(FromLatin1(text));
}

}  // namespace

void TromedFM::ShowFields(const ChipFields& f) {
  // Kept so that CheckData can compare the edited texts with those loaded.
  loaded_ = f;
  ShowWhole(romnamEdit, f.romName, kEditLength);
  // A model that is not in the list, or an empty one, gives index -1 and no selection.
  calModCB->setCurrentIndex(calModCB->findText(FromLatin1(f.model), Qt::MatchExactly | Qt::MatchCaseSensitive));
  ShowWhole(romStrtEdit, f.romStart, kEditLength);
  ShowWhole(romSizeEdit, f.romSize, kEditLength);
  ShowWhole(ramStrtEdit, f.ramStart, kEditLength);
  ShowWhole(ramSizeEdit, f.ramSize, kEditLength);
  gotoCB->setChecked(f.ifGoto);
  bankSwCB->setChecked(f.initBS);
  ShowWhole(bsInstrEdit, f.bsInstr, kEditLength);
  ShowWhole(noteEdit, f.note, kNoteEditLength);
  (f.negVolts ? vNegRB : vGndRB)->setChecked(true);
  toglbsCB->setChecked(f.bsToggle);
  rst1014CB->setChecked(f.reset1014);
  rom0CB->setChecked(f.rom0);
}

QWidget* TromedFM::ControlOf(ChipControl control) const {
  switch (control) {
    case ChipControl::None: return nullptr;
    case ChipControl::romnamEdit: return romnamEdit;
    case ChipControl::calModCB: return calModCB;
    case ChipControl::romStrtEdit: return romStrtEdit;
    case ChipControl::romSizeEdit: return romSizeEdit;
    case ChipControl::ramStrtEdit: return ramStrtEdit;
    case ChipControl::ramSizeEdit: return ramSizeEdit;
    case ChipControl::rom0CB: return rom0CB;
    case ChipControl::bsInstrEdit: return bsInstrEdit;
    case ChipControl::noteEdit: return noteEdit;
  }
  // Reached only for a value outside the listed ones.
  return nullptr;
}

bool TromedFM::CheckData() {
  ChipFields fields = Fields();
  ChipCheck check = CheckEditLengths(fields, loaded_);
  // The catalogue's checks run only after the length checks pass. iIndex -1 has the fields checked
  // as a new chip; any other value has them checked as the record at that index.
  if (check.Passed()) check = vantrel::CheckData(fields, romDataList_, iIndex);
  // The hexadecimal texts that passed are shown as rewritten.
  romStrtEdit->setText(FromLatin1(fields.romStart));
  romSizeEdit->setText(FromLatin1(fields.romSize));
  ramStrtEdit->setText(FromLatin1(fields.ramStart));
  ramSizeEdit->setText(FromLatin1(fields.ramSize));
  bsInstrEdit->setText(FromLatin1(fields.bsInstr));
  if (check.Passed()) return true;
  messages_.ShowMessage(check.message);
  // Focus moves only to a control that exists, is enabled and is visible; ChipControl::None leaves
  // the focus where it is.
  if (QWidget* control = ControlOf(check.focus); control && control->isEnabled() && control->isVisible()) {
    control->setFocus(Qt::OtherFocusReason);
  }
  return false;
}

void TromedFM::SpeedButton1Click() {
  // The dialog stays open while any check fails.
  if (CheckData()) accept();
}

void TromedFM::SpeedButton2Click() { reject(); }

}  // namespace vantrel
