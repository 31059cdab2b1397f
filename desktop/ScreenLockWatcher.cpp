#include "desktop/ScreenLockWatcher.h"

#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <utility>

namespace {

// Only a bus that is there: with none, the bus library would try to start one.
bool SessionBusPresent() {
  if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

struct TScreenSaverSource {
  const char* interface;
  const char* path;
};

constexpr TScreenSaverSource kScreenSavers[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"},
    {"org.freedesktop.ScreenSaver", "/ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/freedesktop/ScreenSaver"},
    {"org.gnome.ScreenSaver", "/ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"},
};

}  // namespace

TScreenLockWatcher::TScreenLockWatcher(std::unique_ptr<TLoginManager> login, QObject* parent)
    : QObject(parent), login_(std::move(login)) {
  if (login_) {
    connect(login_.get(), &TLoginManager::SessionLocked, this, &TScreenLockWatcher::Locking);
    connect(login_.get(), &TLoginManager::AboutToSleep, this, &TScreenLockWatcher::Sleeping);
  }
  if (!SessionBusPresent()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  // Any sender: the screen saver's well-known name differs between desktops.
  for (const TScreenSaverSource& source : kScreenSavers) {
    bus.connect(QString(), QString::fromLatin1(source.path), QString::fromLatin1(source.interface),
                QStringLiteral("ActiveChanged"), this, SLOT(OnActiveChanged(bool)));
  }
}

TScreenLockWatcher::~TScreenLockWatcher() = default;

void TScreenLockWatcher::OnActiveChanged(bool active) {
  if (active) emit Locking();
}
