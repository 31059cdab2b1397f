#pragma once

// The main window's everyday protections: a copied user id or password leaves the
// clipboard after a while, an opened safe locks itself after a time without input and
// when the screen locks or the machine is about to sleep (locking does what Close safe
// does), and every data file replaced or deleted while the window exists is backed up.

#include <QObject>
#include <QString>

#include "state/Settings.h"

class TActivityWatcher;
class TClipboardClearer;
class TScreenLockWatcher;
class TfrmSafes;

class TLocking : public QObject {
 public:
  TLocking(TfrmSafes* window, const TSettings& settings);
  // Writes go on without backups once the window is gone.
  ~TLocking() override;

  // Puts a user id or password on the clipboard, to be cleared after the set time.
  void CopySecret(const QString& text);
  // Clears the clipboard if it still holds what was copied.
  void ClearClipboardIfOurs();

  // Clears the clipboard and locks the safe when their times have come, and carries out
  // a lock that waited for open dialogs to close; a timer calls it, tests may too.
  void Poll();
  // The screen locks or the machine is about to sleep: open dialogs are cancelled (so
  // nothing is written) and the opened safe is locked as soon as they have closed.
  void ScreenLocking();
  // Whether the opened safe is locked or about to be, its dialogs cancelled: a command
  // that showed one stores nothing then.
  bool SafeLockedOrLocking() const;
  // Whether a screen lock cancelled the open dialogs since this was last asked: a command
  // whose dialog was cancelled so stores nothing, not even an unchanged list.
  bool TakeDialogsCancelled();

 private:
  bool Busy() const;
  bool IdleTimeUp() const;
  void Lock();

  TfrmSafes* window_;
  int lockIdleSeconds_;
  int clearClipboardSeconds_;
  TClipboardClearer* clipboard_;
  TActivityWatcher* activity_;
  TScreenLockWatcher* screenLock_ = nullptr;
  bool lockWaiting_ = false;
  bool safeWasOpen_ = false;
  bool dialogsCancelled_ = false;
};
