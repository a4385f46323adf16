/*
 * Wraps Qt's event delivery so that an exception escaping a handler is caught and shown as an
 * error box over the active window.
 */
#include "platform/qt/application.h"

#include <exception>

#include "platform/qt/qt_message_boxes.h"

namespace vantrel {
namespace {

void ReportEscapedError(const char* text) {
  QtMessageBoxes boxes(QApplication::activeWindow());
  boxes.ShowError(text);
}

}  // namespace

VantrelApplication::VantrelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VantrelApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ReportEscapedError(error.what());
  } catch (...) {
    ReportEscapedError("ERROR: An unexpected error ended the last action");
  }
  // Reached only after a caught exception: the event counts as not handled.
  return false;
}

}  // namespace vantrel
