#pragma once

#include <QWidget>

namespace vantrel {

// Places a window, at its present size, in the centre of the primary screen.
void CentreOnScreen(QWidget& window);

}  // namespace vantrel
