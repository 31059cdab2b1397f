#include "widgets/SystemMetrics.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>

namespace {

// The classic window system's values, used where no real frame can be measured.
constexpr int kFallbackFrameWidth = 4;
constexpr int kFallbackFrameHeight = 4;
constexpr int kFallbackCaptionHeight = 19;

int Fallback(TSystemMetric metric) {
  switch (metric) {
    case SM_CXFRAME:
      return kFallbackFrameWidth;
    case SM_CYFRAME:
      return kFallbackFrameHeight;
    case SM_CYCAPTION:
      return kFallbackCaptionHeight;
  }
  return 0;
}

// The offscreen and minimal platforms invent no real decoration (offscreen even
// reports a token 2-pixel margin), so their frames are not measured.
bool PlatformHasRealFrames() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool HasMeasurableFrame(const QWidget* window) {
  return window != nullptr && window->isVisible() &&
         !window->windowFlags().testFlag(Qt::FramelessWindowHint) &&
         window->frameGeometry() != window->geometry() && PlatformHasRealFrames();
}

}  // namespace

int GetSystemMetrics(TSystemMetric metric, const QWidget* window) {
  if (window != nullptr) window = window->window();
  if (!HasMeasurableFrame(window)) return Fallback(metric);
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  const int left = client.left() - frame.left();
  const int top = client.top() - frame.top();
  const int bottom = frame.bottom() - client.bottom();
  switch (metric) {
    case SM_CXFRAME:
      return left;
    case SM_CYFRAME:
      return bottom;
    case SM_CYCAPTION:
      // The top of the frame is the caption above a border as thick as the bottom one.
      return std::max(0, top - bottom);
  }
  return 0;
}
