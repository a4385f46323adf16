/*
 * Routes every Qt event through a try block, so that an exception thrown while it is handled is
 * caught and reported in an error box over the active window.
 */
#include "platform/qt/error_boundary_application.h"

#include <exception>

#include "platform/qt/qt_message_boxes.h"

namespace vantrel {
namespace {

void ReportEscapedError(const char* text) {
  QtMessageBoxes boxes(QApplication::activeWindow());
  boxes.ShowError(text);
}

}  // namespace

ErrorBoundaryApplication::ErrorBoundaryApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ErrorBoundaryApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ReportEscapedError(error.what());
  } catch (...) {
    // An exception not derived from std::exception carries no message, so a fixed text stands for
    // it.
    ReportEscapedError("ERROR: An unexpected error ended the last action");
  }
  return false;
}

}  // namespace vantrel
