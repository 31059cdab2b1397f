#pragma once

// Locks an opened safe after a time without input to the program and, where set, when
// the screen locks or the machine is about to sleep. It only decides when: LockDue
// tells the window, which then does what Close safe does.

#include <QObject>
#include <functional>

#include "state/Settings.h"

class TActivityWatcher;
class TScreenLockWatcher;

// Why the safe was locked.
enum class TLockCause { Idle, ScreenLocked, Sleep };

class TSafeLock : public QObject {
  Q_OBJECT
 public:
  TSafeLock(const TSettings& settings, QObject* parent);

  // Locks the safe when its idle time is up, and carries out a lock that waited for the
  // cancelled dialogs to close; the window's poll timer calls it, tests may too.
  void Poll();
  // The screen locks (or, with sleep set, the machine is about to sleep).
  void ScreenLocking(bool sleep = false);
  // Cancels every open dialog and message box, so that nothing they hold is stored and
  // no window that shows a password outlives the safe.
  void CancelDialogs();
  // Runs showDialog (a command's modal dialog); true when a lock cancelled the open
  // dialogs meanwhile, so that the command stores nothing, not even an unchanged list.
  bool CancelledDuring(const std::function<void()>& showDialog);

  // Why the last lock came.
  TLockCause Cause() const { return cause_; }
  // The seconds without input after which an opened safe locks (0: never).
  int LockIdleSeconds() const { return lockIdleSeconds_; }

 signals:
  // The opened safe is to be locked now.
  void LockDue();

 private:
  bool IdleTimeUp() const;
  // Cancels the dialogs and locks as soon as they have closed.
  void LockFor(TLockCause cause);
  void Lock();

  int lockIdleSeconds_;
  TActivityWatcher* activity_;
  TScreenLockWatcher* screenLock_ = nullptr;
  bool lockWaiting_ = false;
  bool safeWasOpen_ = false;
  TLockCause cause_ = TLockCause::Idle;
  // How many times the open dialogs were cancelled.
  int cancels_ = 0;
};
