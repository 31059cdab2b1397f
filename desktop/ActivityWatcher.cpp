#include "desktop/ActivityWatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

#include "desktop/Clock.h"
#include "desktop/UserInput.h"

TActivityWatcher::TActivityWatcher(std::function<bool()> ignoreInput, QObject* parent)
    : QObject(parent), ignoreInput_(std::move(ignoreInput)), lastInput_(ClockNow()) {
  QCoreApplication::instance()->installEventFilter(this);
}

void TActivityWatcher::Restart() {
  lastInput_ = ClockNow();
}

bool TActivityWatcher::eventFilter(QObject* watched, QEvent* event) {
  // Events the program sends itself are not spontaneous.
  if (IsUserInput(event->type()) && event->spontaneous() && !(ignoreInput_ && ignoreInput_())) {
    lastInput_ = ClockNow();
  }
  return QObject::eventFilter(watched, event);
}
