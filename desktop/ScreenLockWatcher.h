#pragma once

// Tells when the screen locks or the machine is about to sleep: the session bus's
// screen savers (org.freedesktop.ScreenSaver and org.gnome.ScreenSaver, ActiveChanged
// true, on each of their usual object paths) and the login manager. A missing bus or
// service is no error: that source stays silent.

#include <QObject>
#include <memory>

#include "desktop/LoginManager.h"

class TScreenLockWatcher : public QObject {
  Q_OBJECT
 public:
  // Listens on the session bus where there is one, and to login.
  explicit TScreenLockWatcher(std::unique_ptr<TLoginManager> login, QObject* parent = nullptr);
  ~TScreenLockWatcher() override;

 signals:
  // The screen locks (the session is locked or a screen saver starts).
  void Locking();
  // The machine is about to sleep.
  void Sleeping();

 private slots:
  void OnActiveChanged(bool active);

 private:
  std::unique_ptr<TLoginManager> login_;
};
