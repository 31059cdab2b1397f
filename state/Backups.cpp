// Backups are hard links to the replaced file where the file system allows them, which
// costs one directory entry; a copy otherwise.

#include "state/Backups.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/AtomicFile.h"
#include "state/ApplicationState.h"
#include "state/SecretWipe.h"
#include "storage/DataFileNames.h"
#include "storage/QuillmarkFileAccessU.h"

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
constexpr const char* kStampFormat = "yyyyMMdd-HHmmss";
constexpr std::int64_t kNsPerSecond = 1'000'000'000;

[[noreturn]] void Fail(const QString& fileName, const QString& reason) {
  throw EBackupError(QStringLiteral("No backup of %1 could be kept: %2.")
                         .arg(QFileInfo(fileName).fileName(), reason)
                         .toStdString());
}

QString ErrnoText(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

std::int64_t Ns(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * kNsPerSecond + time.tv_nsec;
}

timespec Timespec(std::int64_t ns) {
  return {static_cast<time_t>(ns / kNsPerSecond), static_cast<long>(ns % kNsPerSecond)};
}

std::int64_t Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return Ns(now);
}

// A descriptor that is closed when it goes.
class TFd {
 public:
  explicit TFd(int fd = -1) : fd_(fd) {}
  ~TFd() {
    if (fd_ >= 0) close(fd_);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The backups folder beside a data file, opened without following a link: every backup
// is made and removed through it, so nothing put in its place is ever written through.
// Made private when it is missing, and made private again when it is not.
class TBackupsFolder {
 public:
  explicit TBackupsFolder(const QString& fileName)
      : path(QFileInfo(fileName).absoluteDir().filePath(QLatin1String(BackupsFolderName))),
        fd(Open(fileName, path)) {}

  QString path;
  TFd fd;

 private:
  static int Open(const QString& fileName, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (mkdir(name.constData(), kFolderMode) != 0 && errno != EEXIST) {
      Fail(fileName,
           QStringLiteral("the folder %1 cannot be made (%2)").arg(path, ErrnoText(errno)));
    }
    const int fd = open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) Refuse(fileName, path, errno);
    struct stat info {};
    if (fstat(fd, &info) != 0 ||
        ((info.st_mode & 07777) != kFolderMode && fchmod(fd, kFolderMode) != 0)) {
      const int error = errno;
      close(fd);
      Fail(fileName,
           QStringLiteral("the folder %1 cannot be made private (%2)").arg(path, ErrnoText(error)));
    }
    return fd;
  }

  [[noreturn]] static void Refuse(const QString& fileName, const QString& path, int error) {
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) == 0) {
      if (S_ISLNK(info.st_mode)) {
        Fail(fileName, QStringLiteral("%1 is a symbolic link, and backups are kept only in a "
                                      "folder of their own; remove the link or put a folder in "
                                      "its place")
                           .arg(path));
      }
      if (!S_ISDIR(info.st_mode)) {
        Fail(fileName, QStringLiteral("%1 is not a folder; move it away so that the folder for "
                                      "the backups can be made there")
                           .arg(path));
      }
    }
    Fail(fileName,
         QStringLiteral("the folder %1 cannot be opened (%2)").arg(path, ErrnoText(error)));
  }
};

QString BackupName(const QString& dataFileName, const QString& stamp, int number) {
  const QString name = dataFileName + QLatin1Char('.') + stamp;
  return number <= 1 ? name : name + QStringLiteral("-%1").arg(number);
}

// Copies source to a new file name in folder, private from the start. errno is set on
// failure.
bool CopyToNewFile(const QByteArray& source, int folder, const QByteArray& name) {
  const int in = open(source.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return false;
  const int out = openat(folder, name.constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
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
    unlinkat(folder, name.constData(), 0);
    errno = error == 0 ? EIO : error;
  }
  return ok;
}

bool LinkIsNotPossible(int error) {
  return error == EXDEV || error == EPERM || error == EOPNOTSUPP || error == EMLINK ||
         error == ENOSYS;
}

// Makes the backup of fileName under the first free name of a version of dataFileName;
// the old file's name may be a symbolic link, whose target is kept. Returns the name made.
QString MakeBackup(const QString& fileName, const TBackupsFolder& folder,
                   const QString& dataFileName) {
  const QString stamp = QDateTime::currentDateTime().toString(QLatin1String(kStampFormat));
  const QByteArray source = QFile::encodeName(fileName);
  bool linkPossible = true;
  for (int number = 1;; ++number) {
    const QString name = BackupName(dataFileName, stamp, number);
    const QByteArray target = QFile::encodeName(name);
    if (linkPossible) {
      if (linkat(AT_FDCWD, source.constData(), folder.fd.get(), target.constData(),
                 AT_SYMLINK_FOLLOW) == 0) {
        // One inode with the old file, which is about to be replaced or deleted anyway.
        fchmodat(folder.fd.get(), target.constData(), kFileMode, 0);
        return name;
      }
      if (errno == EEXIST) continue;
      if (!LinkIsNotPossible(errno)) Fail(fileName, ErrnoText(errno));
      linkPossible = false;
    }
    if (CopyToNewFile(source, folder.fd.get(), target)) return name;
    if (errno != EEXIST) Fail(fileName, ErrnoText(errno));
  }
}

// Sets the modification time of name (relative to folder) to now, or to just after
// newest when the clock is not past it: it went back, or the file system keeps coarse
// times. Returns the time the file has, 0 when it cannot be set.
std::int64_t StampAfter(int folder, const QByteArray& name, std::int64_t newest) {
  for (const std::int64_t wanted :
       {std::max(Now(), newest + 1), newest + kNsPerSecond, newest + 2 * kNsPerSecond}) {
    const timespec times[2] = {{0, UTIME_OMIT}, Timespec(wanted)};
    struct stat info {};
    if (utimensat(folder, name.constData(), times, AT_SYMLINK_NOFOLLOW) != 0 ||
        fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      return 0;
    }
    if (Ns(info.st_mtim) > newest) return Ns(info.st_mtim);
  }
  return 0;
}

// Newer first: by the time each was made, then by its name's stamp and number.
bool Newer(const TBackup& a, const TBackup& b) {
  if (a.time != b.time) return a.time > b.time;
  if (a.stamp != b.stamp) return a.stamp > b.stamp;
  if (a.number != b.number) return a.number > b.number;
  return a.name < b.name;
}

// The backups among the regular files in folder (a descriptor; folderPath its name),
// all or those of dataFileName, newest first.
std::vector<TBackup> ListIn(int folder, const QString& folderPath, const QString& dataFileName) {
  std::vector<TBackup> backups;
  const int own = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* entries = own < 0 ? nullptr : fdopendir(own);
  if (entries == nullptr) {
    if (own >= 0) close(own);
    return backups;
  }
  while (const dirent* entry = readdir(entries)) {
    TBackup backup;
    if (!ParseBackupName(QFile::decodeName(entry->d_name), backup)) continue;
    if (!dataFileName.isEmpty() && backup.dataFileName != dataFileName) continue;
    struct stat info {};
    if (fstatat(own, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
      continue;
    }
    backup.time = Ns(info.st_mtim);
    backup.path = QDir(folderPath).filePath(backup.name);
    backups.push_back(std::move(backup));
  }
  closedir(entries);
  std::sort(backups.begin(), backups.end(), Newer);
  return backups;
}

// Removes all but the newest keep - 1 of the earlier backups: the one just made is the
// newest, and is never removed.
void Prune(const TBackupsFolder& folder, const std::vector<TBackup>& earlier, int keep) {
  if (keep <= 0) return;
  for (std::size_t i = static_cast<std::size_t>(keep) - 1; i < earlier.size(); ++i) {
    unlinkat(folder.fd.get(), QFile::encodeName(earlier[i].name).constData(), 0);
  }
}

// How the file reads under the container passphrase, as the program would read it.
TReadResult ReadAsTheProgram(const QString& path, bool directory) {
  const std::string name = QFile::encodeName(path).toStdString();
  if (directory) {
    QUILLMARKSARRAY safes;
    const TReadResult result = ReadSafesFileResult(name, safes);
    WipeSafes(safes);
    return result;
  }
  SAFEINFOARRAY accounts;
  const TReadResult result = ReadSafeFileResult(name, accounts, false);
  WipeAccounts(accounts);
  return result;
}

// Renames from to to in folder unless to exists. errno is set on failure.
bool RenameWithoutReplacing(int folder, const QByteArray& from, const QByteArray& to) {
  if (renameat2(folder, from.constData(), folder, to.constData(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without that kind of rename: a link that fails on an existing name.
  return linkat(folder, from.constData(), folder, to.constData(), 0) == 0 &&
         unlinkat(folder, from.constData(), 0) == 0;
}

TRestoreResult Refused(const QString& message, bool otherPassphrase = false) {
  return {false, message, {}, otherPassphrase};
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
  const QString path = QDir(dataFolder).filePath(QLatin1String(BackupsFolderName));
  const TFd folder(open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return {};
  return ListIn(folder.get(), path, dataFileName);
}

QString KeepBackup(const QString& fileName, int keep) {
  const TBackupsFolder folder(fileName);
  const QString dataFileName = QFileInfo(fileName).fileName();
  const std::vector<TBackup> earlier = ListIn(folder.fd.get(), folder.path, dataFileName);
  const QString name = MakeBackup(fileName, folder, dataFileName);
  StampAfter(folder.fd.get(), QFile::encodeName(name), earlier.empty() ? 0 : earlier.front().time);
  Prune(folder, earlier, keep);
  return QDir(folder.path).filePath(name);
}

QString MoveIntoBackups(const QString& fileName, const QString& dataFileName, int keep) {
  const TBackupsFolder folder(fileName);
  const std::vector<TBackup> earlier = ListIn(folder.fd.get(), folder.path, dataFileName);
  const QString name = MakeBackup(fileName, folder, dataFileName);
  if (unlink(QFile::encodeName(fileName).constData()) != 0 && errno != ENOENT) {
    const int error = errno;
    unlinkat(folder.fd.get(), QFile::encodeName(name).constData(), 0);
    Fail(fileName, QStringLiteral("it cannot be moved (%1)").arg(ErrnoText(error)));
  }
  StampAfter(folder.fd.get(), QFile::encodeName(name), earlier.empty() ? 0 : earlier.front().time);
  Prune(folder, earlier, keep);
  return QDir(folder.path).filePath(name);
}

std::int64_t MarkAsNewest(const QString& fileName, std::int64_t newest) {
  return StampAfter(AT_FDCWD, QFile::encodeName(fileName), newest);
}

bool IsMarkedOldPassphraseName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^(.+)") +
                                          QRegularExpression::escape(OldPassphraseMark) +
                                          QStringLiteral("(?:-[1-9]\\d{0,8})?$"));
  const QRegularExpressionMatch match = pattern.match(name);
  TBackup backup;
  return match.hasMatch() && ParseBackupName(match.captured(1), backup);
}

QStringList ListMarkedBackups(const QString& dataFolder) {
  const QDir folder(QDir(dataFolder).filePath(QLatin1String(BackupsFolderName)));
  QStringList marked;
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
    struct stat info {};
    if (IsMarkedOldPassphraseName(name) &&
        lstat(QFile::encodeName(folder.filePath(name)).constData(), &info) == 0 &&
        S_ISREG(info.st_mode)) {
      marked << name;
    }
  }
  return marked;
}

QString MarkAsUnderAnOldPassphrase(const TBackup& backup, QString& error) {
  const QString folderPath = QFileInfo(backup.path).absolutePath();
  const TFd folder(open(QFile::encodeName(folderPath).constData(),
                        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  for (int number = 1; folder.get() >= 0; ++number) {
    const QString name = backup.name + QLatin1String(OldPassphraseMark) +
                         (number == 1 ? QString() : QStringLiteral("-%1").arg(number));
    if (RenameWithoutReplacing(folder.get(), QFile::encodeName(backup.name),
                               QFile::encodeName(name))) {
      return name;
    }
    if (errno != EEXIST) break;
  }
  error = QStringLiteral("%1 could not be renamed (%2)").arg(backup.name, ErrnoText(errno));
  return {};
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
  struct stat info {};
  return lstat(QFile::encodeName(backup.path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

TRestoreResult RestoreBackup(const QString& dataFolder, const TBackup& backup, int keep) {
  const QString target = QDir(dataFolder).filePath(backup.dataFileName);
  const bool directory = IsSafesFileName(backup.dataFileName);
  if (!directory && !IsPlainDataFileName(QFile::encodeName(backup.dataFileName).toStdString())) {
    return Refused(QStringLiteral("%1 is no data file's backup.").arg(backup.name));
  }
  const TReadResult backupRead = ReadAsTheProgram(backup.path, directory);
  if (backupRead.LostSomething() || backupRead.outcome == TReadOutcome::Missing) {
    return Refused(QStringLiteral("The backup %1 cannot be read under the container passphrase; "
                                  "nothing was restored.")
                       .arg(backup.name),
                   backupRead.otherPassphrase);
  }
  if (const TReadResult targetRead = ReadAsTheProgram(target, directory);
      targetRead.LostSomething()) {
    return Refused(QStringLiteral("%1 cannot be read, and a file that cannot be read is never "
                                  "overwritten; nothing was restored. To restore by hand, copy "
                                  "the backup over it while Quillmark is closed.")
                       .arg(backup.dataFileName),
                   targetRead.otherPassphrase);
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
