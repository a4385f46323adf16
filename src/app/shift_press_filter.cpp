/*
 * Reports to a callback whether Shift was held for each mouse press on one widget.
 */
#include "app/shift_press_filter.h"

#include <QMouseEvent>

namespace vantrel {

ShiftPressFilter::ShiftPressFilter(QWidget& widget, std::function<void(bool shift)> pressed)
    : QObject(&widget), pressed_(std::move(pressed)) {
  widget.installEventFilter(this);
}

bool ShiftPressFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    pressed_(static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier));
  }
  // The base filter returns false, so the press is never consumed.
  return QObject::eventFilter(watched, event);
}

}  // namespace vantrel
