/*
 * Moves the window so that, at its current size, it sits centred in the primary screen's available
 * area. Without a primary screen the window stays where it is.
 */
#include "platform/qt/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace vantrel {

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  window.move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(), screen->availableGeometry()).topLeft());
}

}  // namespace vantrel
