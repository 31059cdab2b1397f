#pragma once

// The login manager's word that this session is being locked or the machine is about
// to sleep. The program listens to logind; tests put their own in its place.

#include <QObject>
#include <functional>
#include <memory>

class TLoginManager : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  void SessionLocked();
  void AboutToSleep();
};

// logind on the system bus: Lock for this process's own session (found with
// GetSessionByPID) and PrepareForSleep(true). A missing bus or service gives one that
// never signals.
std::unique_ptr<TLoginManager> MakeSystemLoginManager();

using TLoginManagerMaker = std::function<std::unique_ptr<TLoginManager>()>;
// What the program uses to make its login manager (MakeSystemLoginManager unless
// replaced; an empty maker restores it); returns the previous maker.
TLoginManagerMaker SetLoginManagerMaker(TLoginManagerMaker maker);
std::unique_ptr<TLoginManager> MakeLoginManager();
