#include "platform/widgets/ActivityWatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

#include "platform/widgets/ProtectionClock.h"

namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
      return true;
    default:
      return false;
  }
}

}  // namespace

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
