#pragma once

// The one way to write a data folder. A TDataFolder holds the folder's lock for its whole
// life; every write it does keeps the version it replaces or deletes as a backup
// (state/Backups.h) and refuses a file that a read through it could not read whole
// (state/Protection.h) and every file while a change of the container passphrase is
// unfinished there. Each write is given the list it stores. The action before a file is
// replaced belongs to each write, so no process-wide hook is set or switched off. File
// names are those in the folder ("QMKSAFES.DAT", a safe's "QMKxxxxx.DAT").
//
// No write goes over a change made elsewhere (a file-sync tool bringing another machine's
// version). Every read and write remembers the version of the file it saw (its
// fingerprint, state/FileFingerprint.h); before a write replaces the file it
// checks that the file is still that version. When another version has come meanwhile,
// that version is read, the list given is merged with it (state/Merge.h: the version seen
// is the base, the list given ours, the disk's theirs) and the merge is written and told
// in the result. A file that changed and cannot be read then is protected and not
// written. A file that was there and is gone is written again with the list given: that
// list is the newest version known and holds every change made here, so nothing is lost,
// whereas taking the file as removed elsewhere would drop the accounts it held (a safe
// destroyed elsewhere leaves the directory through the directory's own merge, and its
// file is then listed by no safe). A file never seen that is there at its first write was
// made elsewhere meanwhile: the two are merged without a base.

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "state/Backups.h"
#include "state/DataFolderLock.h"
#include "state/DiskFollow.h"
#include "state/FileFingerprint.h"
#include "state/ListWrite.h"
#include "state/Protection.h"
#include "state/Rekey.h"
#include "storage/QuillmarkFileAccessU.h"

// Why a folder could not be claimed.
enum class TClaimRefusal {
  Lock,            // another program holds its lock, or the lock file cannot be made
  UnfinishedRekey  // a change of the container passphrase is unfinished there
};

// The folder could not be claimed. The message is a full sentence, fit for an error box
// or standard error.
class EDataFolderClaim : public std::runtime_error {
 public:
  EDataFolderClaim(TClaimRefusal refusal, const std::string& message)
      : std::runtime_error(message), refusal_(refusal) {}
  TClaimRefusal Refusal() const { return refusal_; }

 private:
  TClaimRefusal refusal_;
};

// What claiming a folder does when a change of the container passphrase is unfinished
// there: refuse (every writer but the one that finishes it), or go on to finish it.
enum class TUnfinishedRekey { Refuse, Finish };

class TDataFolder {
 public:
  // Takes the folder's lock without waiting; throws EDataFolderClaim when it cannot.
  // keepBackups: the previous versions kept per data file (0: none).
  TDataFolder(const QString& folder, int keepBackups,
              TUnfinishedRekey unfinishedRekey = TUnfinishedRekey::Refuse);
  ~TDataFolder();  // the lock is given back
  TDataFolder(const TDataFolder&) = delete;
  TDataFolder& operator=(const TDataFolder&) = delete;

  const QString& Folder() const { return folder_; }
  // The previous versions kept per data file from now on (0: none), once the settings
  // that say so have been read.
  void SetKeepBackups(int keepBackups) { keepBackups_ = keepBackups; }

  // ---- Reads. A file that a read finds there but cannot read whole is protected from
  // then on: no write of this object touches it. A read remembers the version it found.

  // The directory file into safes. found: when the read comes, for the protection's
  // reason.
  TReadResult ReadSafes(QUILLMARKSARRAY& safes, TUnreadableFound found = TUnreadableFound::AtRead);
  // A safe's file into accounts (sorted by account when sort is set). A name that no
  // safe's file may have is not read: Unreadable, with the reason.
  TReadResult ReadAccounts(const std::string& fileName, SAFEINFOARRAY& accounts, bool sort,
                           TUnreadableFound found = TUnreadableFound::AtRead);
  // A file-sync tool's conflict copy (state/ConflictCopies.h), by its name in the folder,
  // read as the data file it is a version of; nothing of it is remembered.
  TReadResult ReadSafesCopy(const QString& copyName, QUILLMARKSARRAY& safes) const;
  TReadResult ReadAccountsCopy(const QString& copyName, SAFEINFOARRAY& accounts) const;
  const TProtection& Protection() const { return protection_; }
  // Forgets what the reads found and every version seen: the program's run that made
  // them is over.
  void ForgetReads();
  // Forgets the version of a safe's file last seen: its safe was closed, and a later
  // write of it is checked as a first one.
  void ForgetAccounts(const std::string& fileName);

  // ---- Writes. A refused write changes nothing and says why in its result. A write
  // that found another version on disk writes the merge and hands it back.

  // The safe directory.
  TSafesWrite WriteSafes(const QUILLMARKSARRAY& safes);
  // A safe's accounts, to its file.
  TAccountsWrite WriteAccounts(const std::string& fileName, const SAFEINFOARRAY& accounts);
  // ---- Following the disk (state/DataFolderFollow.cpp). When the file is another
  // version than the one last read or written here, it is read and merged with the list
  // given (the list in memory), the version last seen being the base; the list holds the
  // merge then. The merge is written only when the list held something that the disk did
  // not; otherwise the list is the disk's version as read. A file that cannot be read is
  // protected, as at any read; a file gone is left to the next write, which puts the list
  // back. Nothing is done for a file that may not be written now.

  TFollowResult FollowSafes(QUILLMARKSARRAY& safes);
  TFollowResult FollowAccounts(const std::string& fileName, SAFEINFOARRAY& accounts, bool sort);

  // Deletes a destroyed safe's file, unless a safe of safes (the directory as written)
  // still names it or its name is none that a safe's file may have.
  TWriteResult RemoveSafeFile(const std::string& fileName, const QUILLMARKSARRAY& safes);
  // Puts a backup back in place of its data file (see RestoreBackup).
  TRestoreResult Restore(const TBackup& backup);
  // Moves a file of the data folder (a file-sync tool's conflict copy) into the backups
  // as a version of dataFileName, the newest one; the backups are pruned as after a
  // write. Returns the backup's name; throws EBackupError when it cannot be moved.
  QString SetAside(const QString& fileName, const QString& dataFileName);
  // Moves every data file and backup to newPassphrase (see ::Rekey); the steps keep no
  // backup, since no text changes.
  TRekeyResult Rekey(const std::string& newPassphrase,
                     const std::function<bool(QString& error)>& beforeFinish = {});

 private:
  // The name as the storage routines take it: relative to the current directory (the
  // data folder in both programs), so that their messages name the file as the user
  // knows it.
  std::string PathOf(const std::string& fileName) const;
  // Why the directory (directory set) or that safe's file may not be written now.
  std::optional<std::string> Refusal(const std::string& fileName, bool directory) const;
  // Every write replaces a file through this: the place where what is on disk is
  // weighed before it goes. Keeps the backup; true when one was kept.
  bool BeforeReplacing(const std::string& path) const;
  // Runs write with BeforeReplacing as its action before a file is replaced; its result
  // (a TWriteResult, or a list's write) says whether that kept a backup.
  template <typename Write>
  auto KeepingBackup(const Write& write) const;

  QString folder_;
  QString canonicalFolder_;
  int keepBackups_;
  TDataFolderLock lock_;
  TProtection protection_;
  // The versions seen: the directory's, and each safe file's by name.
  std::optional<TFileFingerprint> seenSafes_;
  std::map<std::string, TFileFingerprint> seenAccounts_;
};
