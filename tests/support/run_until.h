#pragma once
// Runs the Qt event loop until a condition holds. Unlike QTest::qWaitFor,
// which sleeps between its looks, the loop answers every event at once, so a
// transfer of thousands of packets runs at its own speed.

#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace vantrel {

// True when `done` holds within `timeoutMs`; looks every `lookMs`.
template <typename Done>
bool RunUntil(Done done, int timeoutMs, int lookMs = 5) {
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  look.start(lookMs);
  if (!done()) loop.exec();
  return done();
}

}  // namespace vantrel
