#include "widgets/SystemMetrics.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

// Offscreen has no real window frame, so the classic fixed values apply, with or without a window.
TEST(SystemMetricsTest, FallbacksWithoutARealFrame) {
  QWidget window;
  window.resize(579, 295);
  window.show();
  const QWidget* windows[] = {nullptr, &window};
  for (const QWidget* w : windows) {
    EXPECT_EQ(GetSystemMetrics(SM_CXFRAME, w), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CYFRAME, w), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION, w), 19);
  }
}

}  // namespace
