// The data folder's lock: QLockFile with no time limit (a lock is held for as long as the
// GUI runs), stale when its process is gone.

#include "state/DataFolderLock.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

namespace {

// A lock file that holds no process number this long after it was made was left by a
// process killed between making the file and writing into it: a live one writes at once.
constexpr qint64 kUnfinishedLockAgeMs = 200;

// The user's home from the password database, so that a program started with another $HOME
// (a script, a test) still meets the same lock; $HOME for a user whose home there does not
// exist (a system user's "/nonexistent").
QString UserHome() {
  const passwd* entry = getpwuid(getuid());
  const QString home = entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
  return !home.isEmpty() && QFileInfo(home).isDir() ? home : QDir::homePath();
}

QString LocksFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const QString base = runtime.isEmpty() ? UserHome() + QStringLiteral("/.cache") : runtime;
  return base + QStringLiteral("/quillmark");
}

// The locks' folder exists, is a folder of this user's (not a link) and only theirs.
bool MakePrivateFolder(const QString& path) {
  if (!QDir().mkpath(path)) return false;
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  if (lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
    return false;
  return (info.st_mode & 077) == 0 || chmod(name.constData(), 0700) == 0;
}

}  // namespace

QString DataFolderLockPath(const QString& folder) {
  struct stat info {};
  if (folder.isEmpty() || stat(QFile::encodeName(folder).constData(), &info) != 0) return {};
  return QStringLiteral("%1/folder-%2-%3.lock")
      .arg(LocksFolder())
      .arg(static_cast<qulonglong>(info.st_dev), 0, 16)
      .arg(static_cast<qulonglong>(info.st_ino), 0, 16);
}

TDataFolderLock::TDataFolderLock(const QString& folder)
    : folder_(folder),
      lockPath_(DataFolderLockPath(folder)),
      lock_(std::make_unique<QLockFile>(lockPath_)) {
  // Without this a lock older than 30 s would count as stale while its program still runs.
  lock_->setStaleLockTime(0);
}

TDataFolderLock::~TDataFolderLock() = default;

bool TDataFolderLock::TryLock() {
  holder_ = {};
  message_.clear();
  if (lock_->isLocked()) return true;
  if (lockPath_.isEmpty() || !MakePrivateFolder(QFileInfo(lockPath_).path())) {
    message_ = QStringLiteral("Cannot make the lock file of the folder %1.").arg(folder_);
    return false;
  }
  if (TakeLock()) {
    QFile::remove(QDir(folder_).filePath(DataFolderLockName));
    return true;
  }
  if (lock_->error() == QLockFile::LockFailedError) {
    lock_->getLockInfo(&holder_.pid, &holder_.hostName, &holder_.program);
    const QString holder = HolderDescription();
    message_ = holder.isEmpty()
                   ? QStringLiteral("The folder %1 is in use by another Quillmark.").arg(folder_)
                   : QStringLiteral("The folder %1 is in use by %2.").arg(folder_, holder);
  } else {
    message_ = QStringLiteral("Cannot make the lock file of the folder %1.").arg(folder_);
  }
  return false;
}

bool TDataFolderLock::TakeLock() {
  // QLockFile removes a lock file whose process is gone by itself; one without a process
  // number is removed here, then the lock is tried once more.
  if (lock_->tryLock(0)) return true;
  return lock_->error() == QLockFile::LockFailedError && RemoveUnfinishedLockFile() &&
         lock_->tryLock(0);
}

bool TDataFolderLock::RemoveUnfinishedLockFile() {
  TLockHolder holder;
  if (lock_->getLockInfo(&holder.pid, &holder.hostName, &holder.program)) return false;
  const QFileInfo info(lockPath_);
  if (!info.exists()) return true;
  const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
  if (age >= 0 && age < kUnfinishedLockAgeMs) {
    QThread::msleep(static_cast<unsigned long>(kUnfinishedLockAgeMs - age));
    if (lock_->getLockInfo(&holder.pid, &holder.hostName, &holder.program)) return false;
  }
  // Removed only when no live process has the file locked (QLockFile's own check).
  return lock_->removeStaleLockFile();
}

void TDataFolderLock::Unlock() {
  lock_->unlock();
}

QString TDataFolderLock::HolderDescription() const {
  if (holder_.pid <= 0) return {};
  const QString program = holder_.program.isEmpty() ? QStringLiteral("a program") : holder_.program;
  return holder_.hostName.isEmpty()
             ? QStringLiteral("%1 (process %2)").arg(program).arg(holder_.pid)
             : QStringLiteral("%1 (process %2 on %3)")
                   .arg(program)
                   .arg(holder_.pid)
                   .arg(holder_.hostName);
}

QString TDataFolderLock::Message() const {
  return message_;
}
