// The Secret Service (org.freedesktop.secrets) over the session bus, through QtDBus. The
// secret travels in a "plain" session: the session bus is the user's own.

#include "state/ContainerKey.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>
#include <utility>

#include "crypto/Wipe.h"
#include "storage/QuillmarkFileAccessU.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.secrets");
const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kItemInterface = QStringLiteral("org.freedesktop.Secret.Item");
const QString kCollectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
const QString kSessionInterface = QStringLiteral("org.freedesktop.Secret.Session");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int kCallTimeoutMs = 5000;

using TAttributes = QMap<QString, QString>;

TAttributes ItemAttributes() {
  return {{QStringLiteral("application"), QStringLiteral("quillmark")},
          {QStringLiteral("type"), QStringLiteral("container-passphrase")}};
}

// The Secret structure of the service: (session, parameters, value, content type).
struct TSecret {
  QDBusObjectPath session;
  QByteArray parameters;
  QByteArray value;
  QString contentType;
};

void WipeArray(QByteArray& bytes) {
  if (!bytes.isEmpty()) WipeBytes(bytes.data(), 0, static_cast<std::size_t>(bytes.size()));
  bytes.clear();
}

}  // namespace

Q_DECLARE_METATYPE(TSecret)
Q_DECLARE_METATYPE(TAttributes)

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const TSecret& secret) {
  argument.beginStructure();
  argument << secret.session << secret.parameters << secret.value << secret.contentType;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TSecret& secret) {
  argument.beginStructure();
  argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
  argument.endStructure();
  return argument;
}

void RegisterTypes() {
  static const bool registered = [] {
    qDBusRegisterMetaType<TSecret>();
    qDBusRegisterMetaType<TAttributes>();
    return true;
  }();
  (void)registered;
}

// One conversation with the service: a connection and an open plain session.
class TSecretService {
 public:
  TSecretService() : bus_(QDBusConnection::sessionBus()) {
    RegisterTypes();
    if (!bus_.isConnected()) {
      error_ = QStringLiteral("no session bus");
      return;
    }
    const QDBusMessage reply =
        Call(kServicePath, kServiceInterface, QStringLiteral("OpenSession"),
             {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 2) {
      session_ = reply.arguments().at(1).value<QDBusObjectPath>();
    }
  }
  ~TSecretService() {
    if (IsOpen()) Call(session_.path(), kSessionInterface, QStringLiteral("Close"), {});
  }
  TSecretService(const TSecretService&) = delete;
  TSecretService& operator=(const TSecretService&) = delete;

  bool IsOpen() const { return !session_.path().isEmpty(); }
  QString Error() const { return error_.isEmpty() ? QStringLiteral("no Secret Service") : error_; }

  // The first unlocked item with the attributes, or an empty path.
  QDBusObjectPath FindUnlockedItem() {
    const QDBusMessage reply = Call(kServicePath, kServiceInterface, QStringLiteral("SearchItems"),
                                    {QVariant::fromValue(ItemAttributes())});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    const auto unlocked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0));
    return unlocked.isEmpty() ? QDBusObjectPath() : unlocked.first();
  }

  bool ReadSecret(const QDBusObjectPath& item, std::string& secretText) {
    QDBusMessage reply = Call(item.path(), kItemInterface, QStringLiteral("GetSecret"),
                              {QVariant::fromValue(session_)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    TSecret secret = qdbus_cast<TSecret>(reply.arguments().at(0));
    secretText.assign(secret.value.constData(), static_cast<std::size_t>(secret.value.size()));
    WipeArray(secret.value);
    return true;
  }

  // The default collection, unlocked; an empty path, with the error set, when there is
  // none or it is locked.
  QDBusObjectPath DefaultCollection() {
    const QDBusMessage alias = Call(kServicePath, kServiceInterface, QStringLiteral("ReadAlias"),
                                    {QStringLiteral("default")});
    const QDBusObjectPath collection = alias.arguments().isEmpty()
                                           ? QDBusObjectPath()
                                           : alias.arguments().at(0).value<QDBusObjectPath>();
    if (alias.type() != QDBusMessage::ReplyMessage || collection.path().isEmpty() ||
        collection.path() == QLatin1String("/")) {
      error_ = QStringLiteral("the Secret Service has no default collection");
      return {};
    }
    const QDBusMessage locked = Call(collection.path(), kPropertiesInterface, QStringLiteral("Get"),
                                     {kCollectionInterface, QStringLiteral("Locked")});
    if (locked.type() != QDBusMessage::ReplyMessage || locked.arguments().isEmpty()) {
      error_ = QStringLiteral("the default collection of the Secret Service does not answer");
      return {};
    }
    if (locked.arguments().at(0).value<QDBusVariant>().variant().toBool()) {
      error_ = QStringLiteral("the default collection of the Secret Service is locked");
      return {};
    }
    return collection;
  }

  bool Store(const std::string& secretText) {
    const QDBusObjectPath collection = DefaultCollection();
    if (collection.path().isEmpty()) return false;
    QVariantMap properties;
    properties.insert(QStringLiteral("org.freedesktop.Secret.Item.Label"),
                      QStringLiteral("Quillmark container passphrase"));
    properties.insert(QStringLiteral("org.freedesktop.Secret.Item.Attributes"),
                      QVariant::fromValue(ItemAttributes()));
    TSecret secret{session_,
                   {},
                   QByteArray(secretText.data(), qsizetype(secretText.size())),
                   QStringLiteral("text/plain")};
    const QDBusMessage reply =
        Call(collection.path(), kCollectionInterface, QStringLiteral("CreateItem"),
             {properties, QVariant::fromValue(secret), true});
    WipeArray(secret.value);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
      error_ = reply.errorMessage().isEmpty() ? QStringLiteral("the item was not stored")
                                              : reply.errorMessage();
      return false;
    }
    // A prompt instead of an item: the collection is locked, and nothing was stored.
    if (reply.arguments().at(0).value<QDBusObjectPath>().path() == QLatin1String("/")) {
      error_ = QStringLiteral("the default collection of the Secret Service is locked");
      return false;
    }
    return true;
  }

 private:
  QDBusMessage Call(const QString& path, const QString& interface, const QString& method,
                    const QList<QVariant>& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    QDBusMessage reply = bus_.call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage && error_.isEmpty()) {
      error_ = reply.errorMessage();
    }
    return reply;
  }

  QDBusConnection bus_;
  QDBusObjectPath session_;
  QString error_;
};

}  // namespace

bool ReadKeyringPassphrase(std::string& passphrase) {
  TSecretService service;
  if (!service.IsOpen()) return false;
  const QDBusObjectPath item = service.FindUnlockedItem();
  return !item.path().isEmpty() && service.ReadSecret(item, passphrase);
}

bool KeyringCanStore(QString& error) {
  TSecretService service;
  if (service.IsOpen() && !service.DefaultCollection().path().isEmpty()) return true;
  error = service.Error();
  return false;
}

bool StoreKeyringPassphrase(const std::string& passphrase, QString& error) {
  TSecretService service;
  if (service.IsOpen() && service.Store(passphrase)) return true;
  error = QStringLiteral("The passphrase was not stored in the keyring: %1.").arg(service.Error());
  return false;
}

TPassphraseSource LoadContainerPassphrase() {
  if (ContainerPassphraseFromEnvironment()) return TPassphraseSource::Environment;
  std::string passphrase;
  const bool found = ReadKeyringPassphrase(passphrase) && !passphrase.empty();
  if (found) SetContainerPassphrase(passphrase);
  WipeString(passphrase);
  return found ? TPassphraseSource::Keyring : TPassphraseSource::Default;
}
