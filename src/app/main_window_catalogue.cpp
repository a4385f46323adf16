// The main window's catalogue commands: the ROM selector, add (Shift: clone),
// delete, modify, list and reorder. The dialogs collect the user's input; the
// catalogue decides and keeps its files, its list and the selector in step.

#include <QAction>
#include <QMouseEvent>

#include "app/chip_dialog.h"
#include "app/known_chips_dialog.h"
#include "app/main_window.h"
#include "app/order_dialog.h"

namespace vantrel {

void TForm2::ConnectCatalogueControls() {
  connect(ui_.romCB, &QComboBox::activated, this, [this](int index) { catalogue_.romCBClick(index); });
  ui_.addSB->installEventFilter(this);
  connect(ui_.addSB, &QToolButton::clicked, this, &TForm2::addSBClick);
  connect(ui_.delSB, &QToolButton::clicked, this, [this] { catalogue_.DeleteSelected(); });
  connect(ui_.modSB, &QToolButton::clicked, this, &TForm2::modSBClick);
  connect(ui_.SpeedButton1, &QToolButton::clicked, this, [this] { catalogue_.doListROMdata(); });
  connect(ui_.orderSB, &QToolButton::clicked, this, &TForm2::orderSBClick);
  // Add Known Chips: a window shortcut, and the add button's context menu.
  auto* addKnown = new QAction(QStringLiteral("Add &Known Chips..."), this);
  addKnown->setObjectName(QStringLiteral("addKnownChips"));
  addKnown->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
  addKnown->setShortcutContext(Qt::WindowShortcut);
  addAction(addKnown);
  ui_.addSB->addAction(addKnown);
  ui_.addSB->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(addKnown, &QAction::triggered, this, &TForm2::addKnownChipsClick);
}

void TForm2::LoadKnownChips() {
  vantrel::LoadKnownChips(sFilePath, knownChips_);
  for (const std::string& line : knownChips_.log) log_.AppendLine(line);
  afterRead_.UseKnownChips(knownChips_.rows);
}

void TForm2::addKnownChipsClick() {
  if (!ui_.addSB->isEnabledTo(this)) return;  // not while a board command runs
  if (knownChips_.rows.empty()) {
    messages_.ShowMessage(kNoKnownChipsMessage);
    return;
  }
  KnownChipsDialog dialog(this, knownChips_.rows);
  if (dialog.exec() != QDialog::Accepted) return;
  catalogue_.AddKnownChips(dialog.TickedDefinitions());
}

// addSBMouseDown: any mouse button going down on addSB notes whether Shift is held.
bool TForm2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_.addSB && event->type() == QEvent::MouseButtonPress) {
    bShift = static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier);
  }
  return QWidget::eventFilter(watched, event);
}

void TForm2::addSBClick() {
  TromedFM dialog(this, catalogue_.romDataList(), messages_);
  if (bShift) dialog.doClone(catalogue_.ItemIndex());  // with nothing selected, a plain add
  if (dialog.exec() != QDialog::Accepted) return;
  dialog.SetIndex(-1);
  catalogue_.AddDefinition(dialog.getRomData());
}

void TForm2::modSBClick() {
  if (catalogue_.ItemIndex() < 0) return;
  TromedFM dialog(this, catalogue_.romDataList(), messages_);
  dialog.SetIndex(catalogue_.ItemIndex());
  if (dialog.exec() != QDialog::Accepted) return;
  catalogue_.ModifySelected(dialog.getRomData());
}

void TForm2::orderSBClick() {
  if (catalogue_.romDataList().empty()) return;
  TorderFM dialog(this, catalogue_.romDataList());
  dialog.PutData(catalogue_.DisplayNames());
  if (dialog.exec() != QDialog::Accepted) return;
  TextList names;
  dialog.GetData(names);
  catalogue_.ApplyOrder(names);  // a list of another length changes nothing
}

}  // namespace vantrel
