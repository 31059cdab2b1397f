#pragma once

// Locks an opened safe after a time without input to the program and, where set, when
// the screen locks or the machine is about to sleep. It only decides when: LockDue
// tells the window, which then does what Close safe does.

#include <QObject>
#include <functional>

#include "state/Settings.h"

class TActivityWatcher;
class TScreenLockWatcher;

class TSafeLock : public QObject {
  Q_OBJECT
 public:
  TSafeLock(const TSettings& settings, QObject* parent);

  // Locks the safe when its idle time is up, and carries out a lock that waited for open
  // dialogs to close; the window's poll timer calls it, tests may too.
  void Poll();
  // The screen locks or the machine is about to sleep: open dialogs are cancelled (so
  // nothing is written) and the opened safe is locked as soon as they have closed.
  void ScreenLocking();
  // Runs showDialog (a command's modal dialog); true when a lock cancelled the open
  // dialogs meanwhile, so that the command stores nothing, not even an unchanged list.
  bool CancelledDuring(const std::function<void()>& showDialog);

 signals:
  // The opened safe is to be locked now.
  void LockDue();

 private:
  bool Busy() const;
  bool IdleTimeUp() const;
  void CancelOpenDialogs();
  void Lock();

  int lockIdleSeconds_;
  TActivityWatcher* activity_;
  TScreenLockWatcher* screenLock_ = nullptr;
  bool lockWaiting_ = false;
  bool safeWasOpen_ = false;
  // How many times a lock has cancelled the open dialogs.
  int cancels_ = 0;
};
