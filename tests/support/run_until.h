#pragma once
// Runs the Qt event loop until a condition holds. Unlike QTest::qWaitFor,
// which sleeps between its looks, the loop answers every event at once, so a
// transfer of thousands of packets runs at its own speed.

#include <QElapsedTimer>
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

// True when `done` holds; false once `progress()` (a count that grows while
// the work goes on, such as the log's lines) has not changed for `stallMs`,
// or after `capMs` in all. On a loaded machine a slow transfer that still
// moves never fails; one that has stopped fails after `stallMs`.
template <typename Done, typename Progress>
bool RunWhileProgressing(Done done, Progress progress, int stallMs, int capMs = 150000, int lookMs = 5) {
  QEventLoop loop;
  QTimer look;
  QElapsedTimer sinceChange;
  sinceChange.start();
  auto last = progress();
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    if (done()) return loop.quit();
    const auto now = progress();
    if (now != last) {
      last = now;
      sinceChange.restart();
    } else if (sinceChange.elapsed() > stallMs) {
      loop.quit();
    }
  });
  QTimer::singleShot(capMs, &loop, &QEventLoop::quit);
  look.start(lookMs);
  if (!done()) loop.exec();
  return done();
}

}  // namespace vantrel
