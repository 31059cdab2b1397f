// The pause between two steps of a panel slide.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "app/Slides.h"

// Delay gets a positive, a negative and a zero count, each time with a zero timer queued that
// fires only if the wait runs the event loop.
TEST(Delay, WaitsAtLeastTheCountAndDispatchesEvents) {
  bool dispatched = false;
  QTimer::singleShot(0, [&] { dispatched = true; });
  QElapsedTimer clock;
  clock.start();
  Delay(30);
  EXPECT_GE(clock.elapsed(), 30);
  EXPECT_TRUE(dispatched);

  dispatched = false;
  QTimer::singleShot(0, [&] { dispatched = true; });
  clock.restart();
  // A negative count must return promptly, yet still dispatch what is queued.
  Delay(-5);
  EXPECT_TRUE(dispatched);
  EXPECT_LT(clock.elapsed(), 20);

  dispatched = false;
  QTimer::singleShot(0, [&] { dispatched = true; });
  Delay(0);
  EXPECT_TRUE(dispatched);
}
