// The screen savers' signals over a real session bus: the test runs inside a private
// bus of its own (dbus-run-session) and another program sends the signals on it.

#include <QProcess>
#include <QStandardPaths>
#include <QtTest/QTest>

#include "tests/app/SafeguardsSupport.h"

namespace {

struct TSignalSource {
  const char* interface;
  const char* path;
};

// Sends ActiveChanged(active) from a program of its own; false when it could not.
bool SendActiveChanged(const TSignalSource& source, bool active) {
  QProcess send;
  send.start(QStandardPaths::findExecutable(QStringLiteral("dbus-send")),
             {QStringLiteral("--session"), QStringLiteral("--type=signal"),
              QString::fromLatin1(source.path),
              QString::fromLatin1(source.interface) + QStringLiteral(".ActiveChanged"),
              active ? QStringLiteral("boolean:true") : QStringLiteral("boolean:false")});
  return send.waitForFinished(5000) && send.exitCode() == 0;
}

class TScreenLockBusTest : public TSafeguardsTest,
                           public testing::WithParamInterface<TSignalSource> {};

TEST_P(TScreenLockBusTest, ScreenSaverTurningOnLocksTheSafe) {
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
      << "run inside dbus-run-session";
  OpenBank();
  ASSERT_TRUE(SendActiveChanged(GetParam(), false));
  // The screen saver turning off is no reason to lock.
  QTest::qWait(300);
  EXPECT_FALSE(SafeLocked());
  ASSERT_TRUE(SendActiveChanged(GetParam(), true));
  EXPECT_TRUE(QTest::qWaitFor([this] { return SafeLocked(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(
    BothNamesBothPaths, TScreenLockBusTest,
    testing::Values(TSignalSource{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"},
                    TSignalSource{"org.freedesktop.ScreenSaver", "/ScreenSaver"},
                    TSignalSource{"org.gnome.ScreenSaver", "/org/freedesktop/ScreenSaver"},
                    TSignalSource{"org.gnome.ScreenSaver", "/ScreenSaver"}));

}  // namespace
