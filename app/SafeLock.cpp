#include "app/SafeLock.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <utility>

#include "app/Slides.h"
#include "desktop/ActivityWatcher.h"
#include "desktop/Clock.h"
#include "desktop/LoginManager.h"
#include "desktop/ScreenLockWatcher.h"
#include "state/ApplicationState.h"

TSafeLock::TSafeLock(const TSettings& settings, QObject* parent)
    : QObject(parent),
      lockIdleSeconds_(settings.LockIdleSeconds),
      // Input that a slide drops is no sign of the user.
      activity_(new TActivityWatcher(&SlideRunning, this)) {
  if (settings.LockOnScreenLock) {
    screenLock_ = new TScreenLockWatcher(MakeLoginManager(), this);
    connect(screenLock_, &TScreenLockWatcher::Locking, this, &TSafeLock::ScreenLocking);
  }
}

void TSafeLock::Poll() {
  if (!OpenedSafe()) {
    lockWaiting_ = false;
    safeWasOpen_ = false;
    return;
  }
  // The idle time of an opened safe counts from its opening at the earliest.
  if (!std::exchange(safeWasOpen_, true)) activity_->Restart();
  if (Busy()) {
    // A dialog puts the idle lock off: the idle time counts from its closing.
    activity_->Restart();
    return;
  }
  if (lockWaiting_ || IdleTimeUp()) Lock();
}

void TSafeLock::ScreenLocking() {
  CancelOpenDialogs();
  if (!OpenedSafe()) return;
  lockWaiting_ = true;
  // The cancelled dialogs close once their handlers have returned.
  QTimer::singleShot(0, this, &TSafeLock::Poll);
}

bool TSafeLock::CancelledDuring(const std::function<void()>& showDialog) {
  const int before = cancels_;
  showDialog();
  return cancels_ != before;
}

// An open dialog or message box, or a slide, puts a lock off until it is over.
bool TSafeLock::Busy() const {
  return QApplication::activeModalWidget() != nullptr || SlideRunning();
}

bool TSafeLock::IdleTimeUp() const {
  return lockIdleSeconds_ > 0 &&
         ClockNow() - activity_->LastInput() >= qint64{lockIdleSeconds_} * 1000;
}

void TSafeLock::CancelOpenDialogs() {
  ++cancels_;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (dialog != nullptr && dialog->isVisible()) dialog->reject();
  }
}

void TSafeLock::Lock() {
  lockWaiting_ = false;
  emit LockDue();
  activity_->Restart();
}
