// Vantrel: drives the HP calculator ROM reader board on a serial port.

#include <QByteArray>

#include "app/main_window.h"
#include "platform/qt/error_boundary_application.h"

int main(int argc, char* argv[]) {
  // The windows are laid out in pixels at 96 pixels per inch and are not
  // scaled to the screen's density.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  vantrel::ErrorBoundaryApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
  vantrel::TForm2 Form2;
  Form2.show();
  return application.exec();
}
