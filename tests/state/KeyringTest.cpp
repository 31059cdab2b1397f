// The container passphrase in a real gnome-keyring-daemon on a private session bus: this
// program runs under dbus-run-session, and starts the daemon itself.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "state/ContainerKey.h"
#include "storage/QuillmarkFileAccessU.h"
#include "tests/support/Secrets.h"

namespace {

const QString kSecrets = QStringLiteral("org.freedesktop.secrets");

class TKeyringTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    defaultPassphrase_ = new std::string(ContainerPassphrase());
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
      skipReason_ = "no private session bus: run this program under dbus-run-session";
      return;
    }
    home_ = new QTemporaryDir;
    QDir(home_->path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home_->filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home_->path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home_->filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_->filePath(QStringLiteral("run")));
    daemon_ = new QProcess;
    daemon_->setProcessEnvironment(environment);
    daemon_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon_->start(QStringLiteral("gnome-keyring-daemon"),
                   {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                    QStringLiteral("--components=secrets")});
    if (!daemon_->waitForStarted(5000)) {
      skipReason_ = "gnome-keyring-daemon could not start: " + daemon_->errorString().toStdString();
      return;
    }
    daemon_->write("keyring test password");  // the login keyring's, made on first use
    daemon_->waitForBytesWritten(5000);
    daemon_->closeWriteChannel();
    QElapsedTimer waited;
    waited.start();
    while (!QDBusConnection::sessionBus().interface()->isServiceRegistered(kSecrets)) {
      if (waited.elapsed() > 10000 || daemon_->state() != QProcess::Running) {
        skipReason_ = "gnome-keyring-daemon did not come up on the session bus";
        return;
      }
      QThread::msleep(50);
    }
  }

  static void TearDownTestSuite() {
    if (daemon_ != nullptr) {
      daemon_->kill();
      daemon_->waitForFinished(5000);
    }
    delete daemon_;
    delete home_;
    delete defaultPassphrase_;
  }

  void SetUp() override {
    if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
    SetContainerPassphrase({});
  }

  static QDBusMessage CallService(const QString& method, const QList<QVariant>& arguments) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kSecrets, QStringLiteral("/org/freedesktop/secrets"),
                                       QStringLiteral("org.freedesktop.Secret.Service"), method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call);
  }

  static inline QProcess* daemon_ = nullptr;
  static inline QTemporaryDir* home_ = nullptr;
  static inline std::string skipReason_;
  static inline std::string* defaultPassphrase_ = nullptr;
};

TEST_F(TKeyringTest, WithoutTheItemTheDefaultStays) {
  EXPECT_EQ(LoadContainerPassphrase(), TPassphraseSource::Default);
  EXPECT_SECRET_EQ(ContainerPassphrase(), *defaultPassphrase_);
}

// What rekey --store-in-keyring asks before it moves a file; asking stores nothing.
TEST_F(TKeyringTest, AnUnlockedKeyringCanStoreAndAskingStoresNothing) {
  QString error;
  EXPECT_TRUE(KeyringCanStore(error)) << error.toStdString();
  std::string found;
  EXPECT_FALSE(ReadKeyringPassphrase(found));
}

TEST_F(TKeyringTest, AStoredPassphraseIsFoundAndReplacedByTheNextOne) {
  for (const std::string passphrase : {"first stored passphrase", "second, with ünïcode"}) {
    QString error;
    ASSERT_TRUE(StoreKeyringPassphrase(passphrase, error)) << error.toStdString();
    SetContainerPassphrase({});
    EXPECT_EQ(LoadContainerPassphrase(), TPassphraseSource::Keyring);
    EXPECT_SECRET_EQ(ContainerPassphrase(), passphrase);
  }
}

TEST_F(TKeyringTest, ALockedItemLeavesTheDefault) {
  QString error;
  ASSERT_TRUE(StoreKeyringPassphrase("a passphrase", error)) << error.toStdString();
  const QDBusMessage alias = CallService(QStringLiteral("ReadAlias"), {QStringLiteral("default")});
  ASSERT_EQ(alias.type(), QDBusMessage::ReplyMessage);
  const QDBusMessage locked =
      CallService(QStringLiteral("Lock"), {QVariant::fromValue(QList<QDBusObjectPath>{
                                              alias.arguments().at(0).value<QDBusObjectPath>()})});
  ASSERT_EQ(locked.type(), QDBusMessage::ReplyMessage) << locked.errorMessage().toStdString();

  EXPECT_EQ(LoadContainerPassphrase(), TPassphraseSource::Default);
  EXPECT_SECRET_EQ(ContainerPassphrase(), *defaultPassphrase_);
  EXPECT_FALSE(StoreKeyringPassphrase("another", error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
