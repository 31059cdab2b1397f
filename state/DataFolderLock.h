#pragma once

// One program per data folder and machine: a lock file taken by the GUI at start and by the
// writing commands of the command-line program. It lives in the user's runtime folder, not
// in the data folder: a file-sync tool copies the data folder to other machines, and a lock
// that travelled with it would keep them out. A lock left by a process that died, even one
// killed while it was taking the lock, never blocks the next run.

#include <QString>
#include <memory>

class QLockFile;

// The lock file that older versions kept in the data folder; it is ignored and removed.
inline constexpr const char* DataFolderLockName = ".quillmark.lock";

// The lock file of folder: "<runtime>/quillmark/folder-<device>-<inode>.lock", where runtime
// is $XDG_RUNTIME_DIR, else the cache folder in the user's home ("~/.cache"), whichever
// environment the program started in. Empty when the folder does not exist.
QString DataFolderLockPath(const QString& folder);

// Who holds a data folder's lock.
struct TLockHolder {
  qint64 pid = 0;
  QString hostName;
  QString program;
};

class TDataFolderLock {
 public:
  explicit TDataFolderLock(const QString& folder);
  ~TDataFolderLock();  // a lock taken is given back
  TDataFolderLock(const TDataFolderLock&) = delete;
  TDataFolderLock& operator=(const TDataFolderLock&) = delete;

  // Takes the lock without waiting. False when a live process holds it (Holder() says
  // which) or the lock file cannot be made (Message() says why).
  bool TryLock();
  void Unlock();

  // The process that held the lock when TryLock last failed, if it could be read.
  const TLockHolder& Holder() const { return holder_; }
  // "program (process N on host)", or an empty text when the holder is not known.
  QString HolderDescription() const;
  // Why TryLock failed, a full sentence fit for an error box or standard error:
  // "The folder F is in use by quillmark (process 123 on host)." when it is held.
  QString Message() const;

 private:
  bool TakeLock();
  bool RemoveUnfinishedLockFile();

  QString folder_;
  QString lockPath_;
  std::unique_ptr<QLockFile> lock_;
  TLockHolder holder_;
  QString message_;
};
