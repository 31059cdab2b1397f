#include "desktop/LoginManager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <utility>

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
// A start-up never waits long for a bus that does not answer.
constexpr int kCallTimeoutMs = 1000;

class TLogindLoginManager : public TLoginManager {
  Q_OBJECT
 public:
  TLogindLoginManager() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return;
    bus.connect(kService, kManagerPath, kManagerInterface, QStringLiteral("PrepareForSleep"), this,
                SLOT(OnPrepareForSleep(bool)));
    const QString session = OwnSessionPath(bus);
    if (!session.isEmpty()) {
      bus.connect(kService, session, kSessionInterface, QStringLiteral("Lock"), this,
                  SLOT(OnLock()));
    }
  }

 private slots:
  void OnLock() { emit SessionLocked(); }
  void OnPrepareForSleep(bool sleeping) {
    if (sleeping) emit AboutToSleep();
  }

 private:
  // The session of this process itself: the environment may name another one.
  static QString OwnSessionPath(QDBusConnection& bus) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kManagerPath, kManagerInterface,
                                                       QStringLiteral("GetSessionByPID"));
    call << static_cast<uint>(QCoreApplication::applicationPid());
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return reply.arguments().first().value<QDBusObjectPath>().path();
  }
};

TLoginManagerMaker& Maker() {
  static TLoginManagerMaker maker;
  return maker;
}

}  // namespace

std::unique_ptr<TLoginManager> MakeSystemLoginManager() {
  return std::make_unique<TLogindLoginManager>();
}

TLoginManagerMaker SetLoginManagerMaker(TLoginManagerMaker maker) {
  return std::exchange(Maker(), std::move(maker));
}

std::unique_ptr<TLoginManager> MakeLoginManager() {
  return Maker() ? Maker()() : MakeSystemLoginManager();
}

#include "LoginManager.moc"
