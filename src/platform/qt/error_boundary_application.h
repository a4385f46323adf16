#pragma once
// The application object. An error that escapes an event handler ends that
// handler only: it is shown in an error box and the program goes on.

#include <QApplication>

namespace vantrel {

class ErrorBoundaryApplication final : public QApplication {
 public:
  ErrorBoundaryApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vantrel
