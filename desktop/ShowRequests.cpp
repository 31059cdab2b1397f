// The show requests between two starts in one data folder: one line asked, one answered.

#include "desktop/ShowRequests.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>

namespace {

constexpr char kRequest[] = "show\n";
constexpr char kAnswer[] = "shown\n";
constexpr qint64 kRequestSize = sizeof kRequest - 1;
constexpr qint64 kAnswerSize = sizeof kAnswer - 1;
// The longest path a local socket may have, its ending zero included (sockaddr_un).
constexpr int kSocketPathLimit = 108;

bool OwnedByThisUser(const struct stat& info) {
  return info.st_uid == getuid();
}

// A folder, not a link, of this user that nobody else may enter or list.
bool IsPrivateFolder(const QByteArray& path) {
  struct stat info {};
  return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && OwnedByThisUser(info) &&
         (info.st_mode & 077) == 0;
}

// This user's own folder in the temporary folder, made private when missing or too open.
QByteArray OwnTemporaryFolder() {
  const QByteArray path =
      QFile::encodeName(QDir::tempPath() + QStringLiteral("/quillmark-%1").arg(getuid()));
  if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return {};
  struct stat info {};
  if (lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && OwnedByThisUser(info) &&
      (info.st_mode & 077) != 0) {
    chmod(path.constData(), 0700);
  }
  return path;
}

// The session's runtime folder when it is private, else this user's temporary folder.
QString PrivateSocketFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.startsWith('/') && IsPrivateFolder(runtime)) return QFile::decodeName(runtime);
  const QByteArray own = OwnTemporaryFolder();
  return !own.isEmpty() && IsPrivateFolder(own) ? QFile::decodeName(own) : QString();
}

// A socket of this user at path, not a link or a file another user left there.
bool IsOwnSocket(const QString& path) {
  struct stat info {};
  return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
         OwnedByThisUser(info);
}

bool PeerIsThisUser(qintptr descriptor) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         peer.uid == getuid();
}

}  // namespace

QString ShowRequestSocketPath(const QString& dataFolder) {
  const QString folder = PrivateSocketFolder();
  if (folder.isEmpty()) return {};
  const QFileInfo data(dataFolder);
  const QString canonical =
      data.canonicalFilePath().isEmpty() ? data.absoluteFilePath() : data.canonicalFilePath();
  const QByteArray hash =
      QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
  const QString path = folder + QStringLiteral("/quillmark-") + QString::fromLatin1(hash) +
                       QStringLiteral(".socket");
  return QFile::encodeName(path).size() < kSocketPathLimit ? path : QString();
}

bool AskRunningProgramToShow(const QString& dataFolder, int timeoutMs) {
  const QString path = ShowRequestSocketPath(dataFolder);
  if (path.isEmpty() || !IsOwnSocket(path)) return false;
  const QDeadlineTimer deadline(timeoutMs);
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) return false;
  socket.write(kRequest, kRequestSize);
  socket.flush();
  QByteArray answer;
  while (answer.size() < kAnswerSize && !deadline.hasExpired()) {
    if (socket.bytesAvailable() == 0 &&
        !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
      break;
    }
    answer += socket.read(kAnswerSize - answer.size());
  }
  return answer == QByteArray(kAnswer, kAnswerSize);
}

TShowRequests::TShowRequests(const QString& dataFolder, std::function<void()> show, QObject* parent)
    : QObject(parent), show_(std::move(show)), server_(new QLocalServer(this)) {
  const QString path = ShowRequestSocketPath(dataFolder);
  if (path.isEmpty()) return;
  QLocalServer::removeServer(path);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(path)) return;
  connect(server_, &QLocalServer::newConnection, this, &TShowRequests::Accept);
}

TShowRequests::~TShowRequests() = default;

bool TShowRequests::IsListening() const {
  return server_->isListening();
}

void TShowRequests::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (!PeerIsThisUser(socket->socketDescriptor())) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Answer(socket); });
  }
}

void TShowRequests::Answer(QLocalSocket* socket) {
  if (socket->bytesAvailable() < kRequestSize) return;
  if (socket->read(kRequestSize) == QByteArray(kRequest, kRequestSize)) {
    show_();
    socket->write(kAnswer, kAnswerSize);
    socket->flush();
  }
  socket->disconnectFromServer();
}
