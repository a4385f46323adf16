/*
 * Positions windows and lists the screens through Qt's screen queries.
 */
#include "app/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace vantrel {

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the window stays where it is.
  if (screen == nullptr) return;
  // availableGeometry leaves out the parts of the screen the desktop reserves.
  window.move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(), screen->availableGeometry()).topLeft());
}

std::vector<ScreenArea> ScreenAreas() {
  std::vector<ScreenArea> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    // geometry() gives the whole screen, including its reserved parts.
    const QRect area = screen->geometry();
    areas.push_back({area.x(), area.y(), area.width(), area.height()});
  }
  return areas;
}

}  // namespace vantrel
