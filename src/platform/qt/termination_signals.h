#pragma once
// Interrupt, terminate and hang-up signals delivered as calls on the
// user-interface thread, so that they can close the program the normal way.

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace vantrel {

class TerminationSignals final : public QObject {
 public:
  // `received` runs on this thread once for every signal that arrives.
  explicit TerminationSignals(std::function<void()> received);
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 private:
  std::function<void()> received_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vantrel
