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
      // Input that a slide drops is no sign of the user; input to any of the program's
      // windows, its dialogs included, is.
      activity_(new TActivityWatcher(&SlideRunning, this)) {
  if (settings.LockOnScreenLock) {
    screenLock_ = new TScreenLockWatcher(MakeLoginManager(), this);
    connect(screenLock_, &TScreenLockWatcher::Locking, this, [this] { ScreenLocking(false); });
    connect(screenLock_, &TScreenLockWatcher::Sleeping, this, [this] { ScreenLocking(true); });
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
  if (SlideRunning()) {
    activity_->Restart();
    return;
  }
  if (lockWaiting_) {
    // A cancelled dialog closes once its handler has returned; one opened since is
    // cancelled too.
    if (QApplication::activeModalWidget() != nullptr) {
      CancelDialogs();
    } else {
      Lock();
    }
    return;
  }
  // An open dialog does not put the lock off: typing in it is input, leaving it is not.
  if (IdleTimeUp()) LockFor(TLockCause::Idle);
}

void TSafeLock::ScreenLocking(bool sleep) {
  if (!OpenedSafe()) {
    CancelDialogs();
    return;
  }
  LockFor(sleep ? TLockCause::Sleep : TLockCause::ScreenLocked);
}

bool TSafeLock::CancelledDuring(const std::function<void()>& showDialog) {
  const int before = cancels_;
  showDialog();
  return cancels_ != before;
}

bool TSafeLock::IdleTimeUp() const {
  return lockIdleSeconds_ > 0 &&
         ClockNow() - activity_->LastInput() >= qint64{lockIdleSeconds_} * 1000;
}

void TSafeLock::CancelDialogs() {
  ++cancels_;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (dialog != nullptr && dialog->isVisible()) dialog->reject();
  }
}

void TSafeLock::LockFor(TLockCause cause) {
  cause_ = cause;
  CancelDialogs();
  lockWaiting_ = true;
  // The cancelled dialogs close once their handlers have returned.
  QTimer::singleShot(0, this, &TSafeLock::Poll);
}

void TSafeLock::Lock() {
  lockWaiting_ = false;
  emit LockDue();
  activity_->Restart();
}
