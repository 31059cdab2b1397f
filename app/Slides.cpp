/*
 * Keeps the one pause and running flag that the panel slides share. A guard drops user input and
 * sets the flag for its lifetime. Delay still dispatches other events, so a timer handler can run
 * mid-slide and learn of it from SlideRunning.
 */
#include "app/Slides.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QObject>
#include <cmath>

#include "desktop/UserInput.h"

namespace {

int16_t& Pause() {
  static int16_t ms = 100;
  return ms;
}

bool& SlideFlag() {
  static bool running = false;
  return running;
}

}  // namespace

// Drops the user's mouse and key input while a panel slides, so that no command
// starts before the slide and what follows it have finished.
class TInputBlocker : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return IsUserInput(event->type()) || QObject::eventFilter(watched, event);
  }
};

TSlideGuard::TSlideGuard() : blocker_(new TInputBlocker) {
  QCoreApplication::instance()->installEventFilter(blocker_);
  SlideFlag() = true;
}

TSlideGuard::~TSlideGuard() {
  // The flag is no counter: were guards nested, the inner one's end would clear it early.
  SlideFlag() = false;
  QCoreApplication::instance()->removeEventFilter(blocker_);
  delete blocker_;
}

int16_t SetSlidePause(int16_t ms) {
  const int16_t previous = Pause();
  Pause() = ms;
  return previous;
}

int16_t SlidePause() {
  return Pause();
}

int OpeningSlideSteps(int width) {
  // Width 300 gives 240 / 60 = 4, so 5 steps; width 0 gives -1, so none.
  const int n = static_cast<int>(std::trunc((width - SlideStep) / static_cast<double>(SlideStep)));
  return n >= 0 ? n + 1 : 0;
}

int ClosingSlideSteps(int width) {
  // Width 300 gives 5 + 1 = 6 steps, one past its width; SlideSafeListBack places the panel
  // afterwards.
  const int n = static_cast<int>(std::trunc(width / static_cast<double>(SlideStep)));
  return n >= 0 ? n + 1 : 0;
}

bool SlideRunning() {
  return SlideFlag();
}

void Delay(int16_t ms) {
  const qint64 target = QDateTime::currentMSecsSinceEpoch() + ms;
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  } while (QDateTime::currentMSecsSinceEpoch() <= target);
}
