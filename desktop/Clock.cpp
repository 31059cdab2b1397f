#include "desktop/Clock.h"

#include <QElapsedTimer>
#include <utility>

namespace {

TClock& Replacement() {
  static TClock clock;
  return clock;
}

qint64 SteadyNow() {
  static QElapsedTimer timer = [] {
    QElapsedTimer started;
    started.start();
    return started;
  }();
  return timer.elapsed();
}

}  // namespace

qint64 ClockNow() {
  return Replacement() ? Replacement()() : SteadyNow();
}

TClock SetClock(TClock clock) {
  return std::exchange(Replacement(), std::move(clock));
}
