#pragma once

#include <QWidget>
#include <vector>

#include "store/window_fit.h"

namespace vantrel {

// Places a window, at its present size, in the centre of the primary screen.
void CentreOnScreen(QWidget& window);

// The screens of the desktop as they are now.
std::vector<ScreenArea> ScreenAreas();

}  // namespace vantrel
