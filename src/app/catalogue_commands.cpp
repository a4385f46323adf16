// The main window's catalogue commands: the ROM selector, add (Shift: clone),
// delete, modify, list and reorder. The dialogs collect the user's input; the
// catalogue decides and keeps its files, its list and the selector in step.

#include "app/catalogue_commands.h"

#include <QAction>

#include "app/chip_dialog.h"
#include "app/known_chips_dialog.h"
#include "app/order_dialog.h"
#include "app/shift_press_filter.h"

namespace vantrel {

CatalogueCommands::CatalogueCommands(QWidget& window, const Form2Controls& ui, Catalogue& catalogue, LogPane& log,
                                     MessageBoxes& messages)
    : window_(window), ui_(ui), catalogue_(catalogue), log_(log), messages_(messages) {
  connect(ui_.romCB, &QComboBox::activated, this, [this](int index) { catalogue_.romCBClick(index); });
  // addSBMouseDown: any mouse button going down on addSB notes whether Shift is held.
  new ShiftPressFilter(*ui_.addSB, [this](bool shift) { bShift = shift; });
  connect(ui_.addSB, &QToolButton::clicked, this, &CatalogueCommands::addSBClick);
  connect(ui_.delSB, &QToolButton::clicked, this, &CatalogueCommands::delSBClick);
  connect(ui_.modSB, &QToolButton::clicked, this, &CatalogueCommands::modSBClick);
  connect(ui_.SpeedButton1, &QToolButton::clicked, this, &CatalogueCommands::SpeedButton1Click);
  connect(ui_.orderSB, &QToolButton::clicked, this, &CatalogueCommands::orderSBClick);
  // Add Known Chips: a window shortcut, and the add button's context menu.
  auto* addKnown = new QAction(QStringLiteral("Add &Known Chips..."), &window_);
  addKnown->setObjectName(QStringLiteral("addKnownChips"));
  addKnown->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
  addKnown->setShortcutContext(Qt::WindowShortcut);
  window_.addAction(addKnown);
  ui_.addSB->addAction(addKnown);
  ui_.addSB->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(addKnown, &QAction::triggered, this, &CatalogueCommands::addKnownChipsClick);
}

void CatalogueCommands::LoadCatalogue() {
  Effects loaded;
  catalogue_.LoadRomsFile(loaded);
  Show(loaded);
  catalogue_.LoadSortOrderList();
}

void CatalogueCommands::LoadKnownChips(const std::string& sFilePath) {
  vantrel::LoadKnownChips(sFilePath, knownChips_);
  for (const std::string& line : knownChips_.log) log_.AppendLine(line);
}

void CatalogueCommands::addKnownChipsClick() {
  if (!ui_.addSB->isEnabledTo(&window_)) return;  // not while a board command runs
  if (knownChips_.rows.empty()) {
    messages_.ShowMessage(kNoKnownChipsMessage);
    return;
  }
  KnownChipsDialog dialog(&window_, knownChips_.rows);
  if (dialog.exec() != QDialog::Accepted) return;
  Effects added;
  catalogue_.AddKnownChips(dialog.TickedDefinitions(), added);
  Show(added);
}

void CatalogueCommands::addSBClick() {
  TromedFM dialog(&window_, catalogue_.romDataList(), messages_);
  if (bShift) dialog.doClone(catalogue_.ItemIndex());  // with nothing selected, a plain add
  if (dialog.exec() != QDialog::Accepted) return;
  dialog.SetIndex(-1);
  Effects added;
  catalogue_.AddDefinition(dialog.getRomData(), added);
  Show(added);
}

// The question first; the buttons follow whatever the answer.
void CatalogueCommands::delSBClick() {
  const std::optional<std::string> question = catalogue_.DeleteQuestion();
  const bool confirmed = question && messages_.ConfirmYesNo(*question);
  Effects deleted;
  catalogue_.DeleteSelected(confirmed, deleted);
  Show(deleted);
}

void CatalogueCommands::modSBClick() {
  if (catalogue_.ItemIndex() < 0) return;
  TromedFM dialog(&window_, catalogue_.romDataList(), messages_);
  dialog.SetIndex(catalogue_.ItemIndex());
  if (dialog.exec() != QDialog::Accepted) return;
  Effects modified;
  catalogue_.ModifySelected(dialog.getRomData(), modified);
  Show(modified);
}

void CatalogueCommands::SpeedButton1Click() {
  Effects listing;
  catalogue_.doListROMdata(listing);
  Show(listing);
}

void CatalogueCommands::orderSBClick() {
  if (catalogue_.romDataList().empty()) return;
  TorderFM dialog(&window_, catalogue_.romDataList());
  dialog.PutData(catalogue_.DisplayNames());
  if (dialog.exec() != QDialog::Accepted) return;
  TextList names;
  dialog.GetData(names);
  Effects ordered;
  catalogue_.ApplyOrder(names, ordered);  // a list of another length changes nothing
  Show(ordered);
}

void CatalogueCommands::Show(const Effects& effects) { ApplyLogEffects(effects, log_, messages_); }

}  // namespace vantrel
