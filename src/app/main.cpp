// Vantrel: drives the HP calculator ROM reader board on a serial port.

#include <QTimer>
#include <iostream>

#include "app/main_window.h"
#include "app/program_options.h"
#include "platform/qt/error_boundary_application.h"
#include "platform/qt/termination_signals.h"

int main(int argc, char* argv[]) {
  if (const auto status = vantrel::AnswerProgramOptions(argc, argv, std::cout)) return *status;
  // The windows are laid out in device-independent pixels; Qt scales them to
  // the screen's density.
  vantrel::ErrorBoundaryApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
  vantrel::TForm2 Form2;

  // A signal asks the window to close, as its close button does: while a
  // command runs, the board is stopped first. A second signal, or a board
  // that does not confirm the stop in time, ends the program at once; the
  // settings are saved and the port closed either way.
  constexpr int kStopPatienceMs = 3000;
  bool closing = false;
  vantrel::TerminationSignals stopSignals([&] {
    if (closing) {
      QCoreApplication::quit();
      return;
    }
    closing = true;
    Form2.close();
    QTimer::singleShot(kStopPatienceMs, &application, &QCoreApplication::quit);
  });

  Form2.show();
  return application.exec();
}
