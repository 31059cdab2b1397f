#include "platform/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// Longer names would leave no room for the temporary file's suffix within a folder entry.
constexpr qsizetype kMaxTemporaryStem = 100;

bool Fail(QString* errorText, const QString& reason) {
  if (errorText != nullptr) *errorText = reason;
  return false;
}

bool FailWithErrno(QString* errorText, int error) {
  return Fail(errorText, QString::fromLocal8Bit(std::strerror(error)));
}

// Why the name's present entry (not followed) may not be replaced, if it may not.
std::optional<QString> Refusal(const struct stat& entry) {
  if (S_ISLNK(entry.st_mode)) {
    return QStringLiteral("it is a symbolic link, which is never written through");
  }
  if (!S_ISREG(entry.st_mode)) return QStringLiteral("it is not a regular file");
  if (entry.st_uid != geteuid()) return QStringLiteral("it belongs to another user");
  return std::nullopt;
}

// Every byte, then the flush to disk, then the close: each checked; fd is closed in any case.
bool WriteSyncClose(int fd, const char* data, qint64 count, QString* errorText) {
  bool ok = WriteAllTo(fd, data, count, errorText);
  if (ok && fsync(fd) != 0) ok = FailWithErrno(errorText, errno);
  if (close(fd) != 0 && ok) ok = FailWithErrno(errorText, errno);
  return ok;
}

// Removes what this program made at path, unless something else has taken the name since.
void RemoveMade(const QByteArray& path, const struct stat& made) {
  struct stat now {};
  if (lstat(path.constData(), &now) == 0 && now.st_dev == made.st_dev &&
      now.st_ino == made.st_ino) {
    unlink(path.constData());
  }
}

// The rename or the new entry lasts only once its folder is on disk too. Some file systems
// cannot sync a folder; the file is written all the same.
void SyncFolder(const QByteArray& folder) {
  const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

enum class TCreated { Written, Failed, NameTaken };

// A new file, made by this call alone: the open fails on any entry of that name, a
// dangling link included; NameTaken when one appeared since the name was looked at.
TCreated CreateNew(const QByteArray& path, const QByteArray& folder, const char* data, qint64 count,
                   QString* errorText) {
  const int fd =
      open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
           S_IRUSR | S_IWUSR);
  if (fd < 0 && errno == EEXIST) return TCreated::NameTaken;
  if (fd < 0) {
    FailWithErrno(errorText, errno);
    return TCreated::Failed;
  }
  struct stat made {};
  fstat(fd, &made);
  if (!WriteSyncClose(fd, data, count, errorText)) {
    RemoveMade(path, made);
    return TCreated::Failed;
  }
  SyncFolder(folder);
  return TCreated::Written;
}

// The user's own file, replaced by rename, which never follows a link at the target.
bool ReplaceOwn(const QByteArray& path, const QByteArray& folder, const QByteArray& stem,
                const char* data, qint64 count, QString* errorText) {
  QByteArray temporary = folder + "/." + stem + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);  // private and new, as O_EXCL makes it
  if (fd < 0) return FailWithErrno(errorText, errno);
  struct stat made {};
  fstat(fd, &made);
  if (!WriteSyncClose(fd, data, count, errorText)) {
    RemoveMade(temporary, made);
    return false;
  }
  // Looked at again just before the rename: what stands there now is what is replaced.
  struct stat target {};
  if (lstat(path.constData(), &target) == 0) {
    if (const auto refusal = Refusal(target)) {
      RemoveMade(temporary, made);
      return Fail(errorText, *refusal);
    }
  }
  if (rename(temporary.constData(), path.constData()) != 0) {
    const int error = errno;
    RemoveMade(temporary, made);
    return FailWithErrno(errorText, error);
  }
  SyncFolder(folder);
  return true;
}

}  // namespace

bool WritePrivateFile(const QString& fileName, const char* data, qint64 count, QString* errorText) {
  const QFileInfo info(fileName);
  const QByteArray path = QFile::encodeName(fileName);
  const QByteArray folder = QFile::encodeName(info.path());
  const QByteArray stem = QFile::encodeName(info.fileName()).left(kMaxTemporaryStem);
  // An entry that appears between the look and the making is looked at again, once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    struct stat entry {};
    if (lstat(path.constData(), &entry) == 0) {
      if (const auto refusal = Refusal(entry)) return Fail(errorText, *refusal);
      return ReplaceOwn(path, folder, stem, data, count, errorText);
    }
    if (errno != ENOENT) return FailWithErrno(errorText, errno);
    const TCreated created = CreateNew(path, folder, data, count, errorText);
    if (created != TCreated::NameTaken) return created == TCreated::Written;
  }
  return FailWithErrno(errorText, EEXIST);
}

bool WriteAllTo(int fd, const char* data, qint64 count, QString* errorText) {
  // Bounded so that a single write never exceeds what the system takes at once.
  constexpr qint64 kMaxChunk = qint64{1} << 30;
  while (count > 0) {
    const ssize_t written = write(fd, data, static_cast<size_t>(std::min(count, kMaxChunk)));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return FailWithErrno(errorText, errno);
    if (written == 0) return FailWithErrno(errorText, EIO);
    data += written;
    count -= written;
  }
  return true;
}
