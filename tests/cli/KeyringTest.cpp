// rekey --store-in-keyring on a real gnome-keyring-daemon, on a private session bus that
// the test starts; then the program finds the passphrase there by itself.

#include <QDir>
#include <QProcess>
#include <QThread>

#include "CliTestSupport.h"

namespace {

class KeyringTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    MakeStandardFolder();
    bus_.setProgram("dbus-daemon");
    bus_.setArguments({"--session", "--nofork", "--print-address=1"});
    bus_.start();
    if (!bus_.waitForStarted(5000) || !bus_.waitForReadyRead(5000)) {
      GTEST_SKIP() << "no private session bus: dbus-daemon could not start";
    }
    address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    QDir(home_).mkpath("run");
    QFile::setPermissions(home_ + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = Environment();
    keyring_.setProcessEnvironment(env);
    keyring_.start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
    if (!keyring_.waitForStarted(5000)) {
      GTEST_SKIP() << "gnome-keyring-daemon could not start";
    }
    keyring_.write("keyring test password");
    keyring_.waitForBytesWritten(5000);
    keyring_.closeWriteChannel();
    for (int i = 0; i < 200 && !ServiceIsUp(); ++i) QThread::msleep(50);
    if (!ServiceIsUp()) GTEST_SKIP() << "gnome-keyring-daemon did not come up on the bus";
  }
  void TearDown() override {
    for (QProcess* process : {&keyring_, &bus_}) {
      process->kill();
      process->waitForFinished(5000);
    }
  }

  QProcessEnvironment Environment() const {
    QProcessEnvironment env = CliEnvironment(home_);
    env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
    env.insert("XDG_RUNTIME_DIR", home_ + "/run");
    env.insert("XDG_DATA_HOME", home_ + "/data");
    return env;
  }

  bool ServiceIsUp() const {
    QProcess probe;
    probe.setProcessEnvironment(Environment());
    probe.start("dbus-send", {"--session", "--print-reply", "--dest=org.freedesktop.DBus",
                              "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                              "string:org.freedesktop.secrets"});
    probe.waitForFinished(5000);
    return probe.readAllStandardOutput().contains("boolean true");
  }

  TCliResult RunOnBus(const QStringList& args, const std::string& input = {}) const {
    return RunPlain(QStringList{"--data", data_} + args, Environment(), input);
  }

  QProcess bus_;
  QProcess keyring_;
  QString address_;
};

TEST_F(KeyringTest, APassphraseStoredByRekeyIsFoundByTheNextRun) {
  const std::string before = Run({"list"}).out;
  ASSERT_FALSE(before.empty());

  const TCliResult rekey =
      RunOnBus({"rekey", "--store-in-keyring"}, "kept in the keyring\nkept in the keyring\n");
  ASSERT_EQ(rekey.exitCode, 0) << rekey.err;
  EXPECT_NE(rekey.err.find("stored in the desktop's keyring"), std::string::npos) << rekey.err;

  EXPECT_EQ(Run({"list"}).exitCode, 1);  // without the keyring: the default, which no longer reads
  const TCliResult listed = RunOnBus({"list"});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_EQ(listed.out, before);

  // Read through the keyring, a rekey that does not store the new one says it is stale.
  const TCliResult unstored = RunOnBus({"rekey"}, "not in the keyring\nnot in the keyring\n");
  ASSERT_EQ(unstored.exitCode, 0) << unstored.err;
  EXPECT_NE(unstored.err.find("The keyring still holds the old passphrase"), std::string::npos)
      << unstored.err;
}

// A keyring that would refuse the new passphrase is found out before any file moves.
TEST_F(KeyringTest, ALockedKeyringIsFoundBeforeAnyFileMoves) {
  QProcess lock;
  lock.setProcessEnvironment(Environment());
  lock.start("dbus-send", {"--session", "--print-reply", "--dest=org.freedesktop.secrets",
                           "/org/freedesktop/secrets", "org.freedesktop.Secret.Service.Lock",
                           "array:objpath:/org/freedesktop/secrets/aliases/default"});
  ASSERT_TRUE(lock.waitForFinished(5000));
  ASSERT_EQ(lock.exitCode(), 0) << lock.readAllStandardError().toStdString();
  const std::string directory = ReadFileBytes(DataPath("QMKSAFES.DAT"));

  const TCliResult rekey =
      RunOnBus({"rekey", "--store-in-keyring"}, "kept in the keyring\nkept in the keyring\n");
  EXPECT_EQ(rekey.exitCode, 1);
  EXPECT_NE(rekey.err.find("The keyring cannot take the new passphrase: the default collection "
                           "of the Secret Service is locked. Nothing was changed."),
            std::string::npos)
      << rekey.err;
  EXPECT_TRUE(ReadFileBytes(DataPath("QMKSAFES.DAT")) == directory);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(DataPath(".quillmark-rekey"))));
  EXPECT_EQ(RunOnBus({"list"}).exitCode, 0);
}

}  // namespace
