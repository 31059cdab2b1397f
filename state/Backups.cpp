// Backups are hard links to the replaced file where the file system allows them, which
// costs one directory entry; a copy otherwise.

#include "state/Backups.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/AtomicFile.h"
#include "state/ApplicationState.h"
#include "state/Protection.h"
#include "state/SecretWipe.h"
#include "state/SettingsLocation.h"
#include "storage/QuillmarkFileAccessU.h"

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
constexpr const char* kStampFormat = "yyyyMMdd-HHmmss";

[[noreturn]] void Fail(const QString& fileName, const QString& reason) {
  throw EBackupError(QStringLiteral("No backup of %1 could be kept: %2")
                         .arg(QFileInfo(fileName).fileName(), reason)
                         .toStdString());
}

QString ErrnoText(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

QString BackupsFolderOf(const QString& fileName) {
  return QFileInfo(fileName).absoluteDir().filePath(BackupsFolderName);
}

void MakeBackupsFolder(const QString& fileName, const QString& folder) {
  if (QFileInfo(folder).isDir()) return;
  if (!MakePrivateFolders(folder))
    Fail(fileName, QStringLiteral("cannot make the folder ") + folder);
  chmod(QFile::encodeName(folder).constData(), kFolderMode);
}

QString BackupName(const QString& dataFileName, const QString& stamp, int number) {
  const QString name = dataFileName + QLatin1Char('.') + stamp;
  return number <= 1 ? name : name + QStringLiteral("-%1").arg(number);
}

// Copies source to a new file target, private from the start. errno is set on failure.
bool CopyToNewFile(const QByteArray& source, const QByteArray& target) {
  const int in = open(source.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return false;
  const int out = open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
  if (out < 0) {
    const int error = errno;
    close(in);
    errno = error;
    return false;
  }
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (ssize_t done = 0; ok && done < got;) {
      const ssize_t put = write(out, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0)
        ok = false;
      else
        done += put;
    }
    if (!ok) break;
  }
  ok = ok && fsync(out) == 0;
  const int error = errno;
  close(in);
  if (close(out) != 0) ok = false;
  if (!ok) {
    unlink(target.constData());
    errno = error == 0 ? EIO : error;
  }
  return ok;
}

bool LinkIsNotPossible(int error) {
  return error == EXDEV || error == EPERM || error == EOPNOTSUPP || error == EMLINK ||
         error == ENOSYS;
}

// Makes the backup under the first free name; the old file's name may be a symbolic
// link, whose target is kept.
QString MakeBackup(const QString& fileName, const QString& folder) {
  const QString dataFileName = QFileInfo(fileName).fileName();
  const QString stamp = QDateTime::currentDateTime().toString(QLatin1String(kStampFormat));
  const QByteArray source = QFile::encodeName(fileName);
  bool linkPossible = true;
  for (int number = 1;; ++number) {
    const QString path = QDir(folder).filePath(BackupName(dataFileName, stamp, number));
    const QByteArray target = QFile::encodeName(path);
    if (linkPossible) {
      if (linkat(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) ==
          0) {
        // One inode with the old file, which is about to be replaced or deleted anyway.
        chmod(target.constData(), kFileMode);
        return path;
      }
      if (errno == EEXIST) continue;
      if (!LinkIsNotPossible(errno)) Fail(fileName, ErrnoText(errno));
      linkPossible = false;
    }
    if (CopyToNewFile(source, target)) return path;
    if (errno != EEXIST) Fail(fileName, ErrnoText(errno));
  }
}

bool IsProtected(const QString& dataFileName) {
  const std::string name = QFile::encodeName(dataFileName).toStdString();
  if (dataFileName.compare(QLatin1String(SafesFileName), Qt::CaseInsensitive) == 0) {
    return IsSafesFileProtected();
  }
  return IsSafeFileProtected(name);
}

// Newer first: by stamp, then by number.
bool Newer(const TBackup& a, const TBackup& b) {
  if (a.stamp != b.stamp) return a.stamp > b.stamp;
  if (a.number != b.number) return a.number > b.number;
  return a.name < b.name;
}

void Prune(const QString& dataFolder, const QString& dataFileName, int keep) {
  if (keep <= 0) return;
  // The older versions of an unreadable file may be the only good ones left.
  if (IsProtected(dataFileName)) return;
  const std::vector<TBackup> backups = ListBackups(dataFolder, dataFileName);
  for (std::size_t i = static_cast<std::size_t>(keep); i < backups.size(); ++i) {
    QFile::remove(backups[i].path);
  }
}

bool IsDirectory(const QString& dataFileName) {
  return dataFileName.compare(QLatin1String(SafesFileName), Qt::CaseInsensitive) == 0;
}

// How the file reads under the container passphrase, as the program would read it.
TReadOutcome ReadOutcome(const QString& path, bool directory) {
  const std::string name = QFile::encodeName(path).toStdString();
  if (directory) {
    QUILLMARKSARRAY safes;
    const TReadOutcome outcome = ReadSafesFileResult(name, safes).outcome;
    WipeSafes(safes);
    return outcome;
  }
  SAFEINFOARRAY accounts;
  const TReadOutcome outcome = ReadSafeFileResult(name, accounts, false).outcome;
  WipeAccounts(accounts);
  return outcome;
}

TRestoreResult Refused(const QString& message) {
  return {false, message, {}};
}

}  // namespace

bool ParseBackupName(const QString& name, TBackup& backup) {
  static const QRegularExpression pattern(
      QStringLiteral("^(.+)\\.(\\d{8}-\\d{6})(?:-([1-9]\\d{0,8}))?$"));
  const QRegularExpressionMatch match = pattern.match(name);
  if (!match.hasMatch()) return false;
  backup.name = name;
  backup.dataFileName = match.captured(1);
  backup.stamp = match.captured(2);
  backup.number = match.captured(3).isEmpty() ? 1 : match.captured(3).toInt();
  return backup.number != 1 || match.captured(3).isEmpty();
}

std::vector<TBackup> ListBackups(const QString& dataFolder, const QString& dataFileName) {
  const QDir folder(QDir(dataFolder).filePath(BackupsFolderName));
  std::vector<TBackup> backups;
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    TBackup backup;
    if (!ParseBackupName(name, backup)) continue;
    if (!dataFileName.isEmpty() && backup.dataFileName != dataFileName) continue;
    backup.path = folder.filePath(name);
    backups.push_back(std::move(backup));
  }
  std::sort(backups.begin(), backups.end(), Newer);
  return backups;
}

QString KeepBackup(const QString& fileName, int keep) {
  const QString folder = BackupsFolderOf(fileName);
  MakeBackupsFolder(fileName, folder);
  const QString path = MakeBackup(fileName, folder);
  Prune(QFileInfo(fileName).absolutePath(), QFileInfo(fileName).fileName(), keep);
  return path;
}

void InstallBackups(int keep) {
  SetBeforeReplace([keep](const std::string& fileName) {
    if (keep > 0) KeepBackup(QFile::decodeName(QByteArray::fromStdString(fileName)), keep);
  });
}

void RemoveBackups() {
  SetBeforeReplace({});
}

bool FindBackup(const QString& dataFolder, const QString& nameOrPath, TBackup& backup) {
  const QFileInfo given(QDir(dataFolder).filePath(nameOrPath));
  const QDir backups(QDir(dataFolder).filePath(BackupsFolderName));
  if (nameOrPath.contains(QLatin1Char('/')) &&
      given.absoluteDir().canonicalPath() != backups.canonicalPath()) {
    return false;
  }
  if (!ParseBackupName(given.fileName(), backup)) return false;
  backup.path = backups.filePath(backup.name);
  return FileKindOf(backup.path) == TFileKind::Regular;
}

TRestoreResult RestoreBackup(const QString& dataFolder, const TBackup& backup, int keep) {
  const QString target = QDir(dataFolder).filePath(backup.dataFileName);
  const bool directory = IsDirectory(backup.dataFileName);
  if (!directory && !IsPlainDataFileName(QFile::encodeName(backup.dataFileName).toStdString())) {
    return Refused(QStringLiteral("%1 is no data file's backup.").arg(backup.name));
  }
  const TReadOutcome backupOutcome = ReadOutcome(backup.path, directory);
  if (backupOutcome != TReadOutcome::Read && backupOutcome != TReadOutcome::Empty) {
    return Refused(QStringLiteral("The backup %1 cannot be read under the container passphrase; "
                                  "nothing was restored.")
                       .arg(backup.name));
  }
  const TReadOutcome current = ReadOutcome(target, directory);
  if (current == TReadOutcome::Unreadable || current == TReadOutcome::Damaged ||
      IsProtected(backup.dataFileName)) {
    return Refused(QStringLiteral("%1 cannot be read, and a file that cannot be read is never "
                                  "overwritten; nothing was restored. To restore by hand, copy "
                                  "the backup over it while Quillmark is closed.")
                       .arg(backup.dataFileName));
  }
  QFile source(backup.path);
  if (!OpenRegularFile(source)) return Refused(source.errorString());
  const QByteArray bytes = source.readAll();
  TRestoreResult result{true, {}, {}};
  try {
    TAtomicFile file(target);
    const bool written =
        file.Open() && file.Write(bytes.constData(), bytes.size()) &&
        file.Commit([&] { result.keptAs = QFileInfo(KeepBackup(target, keep)).fileName(); });
    if (!written)
      return Refused(QStringLiteral("%1: %2").arg(backup.dataFileName, file.ErrorString()));
  } catch (const std::exception& error) {
    return Refused(QString::fromStdString(error.what()));
  }
  return result;
}
