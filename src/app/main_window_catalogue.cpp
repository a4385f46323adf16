// The main window's catalogue commands: the ROM selector, add (Shift: clone),
// delete, modify, list and reorder. The dialogs collect the user's input; the
// catalogue decides and keeps its files, its list and the selector in step.

#include <QMouseEvent>

#include "app/main_window.h"

namespace vantrel {

void TForm2::ConnectCatalogueControls() {
  connect(ui_.romCB, &QComboBox::activated, this, [this](int index) { catalogue_.romCBClick(index); });
  ui_.addSB->installEventFilter(this);
  connect(ui_.delSB, &QToolButton::clicked, this, &TForm2::delSBClick);
  connect(ui_.SpeedButton1, &QToolButton::clicked, this, &TForm2::listSB);
}

// addSBMouseDown: any mouse button going down on addSB notes whether Shift is held.
bool TForm2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_.addSB && event->type() == QEvent::MouseButtonPress) {
    addSBMouseDown(static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier));
  }
  return QWidget::eventFilter(watched, event);
}

void TForm2::addSBMouseDown(bool shiftHeld) { bShift = shiftHeld; }

void TForm2::delSBClick() { catalogue_.DeleteSelected(); }

void TForm2::listSB() { catalogue_.doListROMdata(); }

}  // namespace vantrel
