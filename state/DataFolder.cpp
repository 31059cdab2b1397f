/*
 * Reads, writes, deletes and restores the files of one data folder while holding its lock. A read
 * parses a file and keeps its fingerprint, or marks the file protected when something of it was
 * lost. A later write first asks Refusal, then runs a TCheckedWrite with that fingerprint inside
 * KeepingBackup, and keeps the fingerprint of what it wrote for the next write. The two kinds of
 * file, the directory and the safes' account files, take parallel paths and differ in where their
 * fingerprint is stored: seenSafes_, or seenAccounts_ under the trimmed name.
 */
#include "state/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "state/ApplicationState.h"
#include "state/CheckedWrite.h"
#include "state/SafeEntry.h"
#include "state/StoredText.h"
#include "storage/DataFileNames.h"
#include "storage/ReplacingWrites.h"
#include "storage/VersionBytes.h"

namespace {

// WriteSafes and WriteAccounts return this as well: their list results are made from a plain
// TWriteResult, without a merged list.
TWriteResult Refused(const std::string& reason) {
  return {false, reason, true};
}

}  // namespace

// The lock comes first, so that the check for an unfinished rekey is made while no other holder
// can be changing the folder. A throw from the body still destroys lock_, which is already
// constructed, and so gives the lock back.
TDataFolder::TDataFolder(const QString& folder, int keepBackups, TUnfinishedRekey unfinishedRekey)
    : folder_(folder), keepBackups_(keepBackups), lock_(folder) {
  if (!lock_.TryLock()) throw EDataFolderClaim(TClaimRefusal::Lock, lock_.Message().toStdString());
  if (unfinishedRekey == TUnfinishedRekey::Refuse && RekeyUnfinished(folder_)) {
    throw EDataFolderClaim(TClaimRefusal::UnfinishedRekey,
                           RekeyUnfinishedMessage(folder_).toStdString());
  }
  // The current directory is named without symbolic links; so is the folder, for PathOf.
  canonicalFolder_ = QFileInfo(folder_).canonicalFilePath();
}

TDataFolder::~TDataFolder() = default;

// With /home/u/data as both the folder and the current directory, QMKSAFES.DAT stays QMKSAFES.DAT;
// from /home/u it becomes data/QMKSAFES.DAT. The current directory is looked up at each call, so a
// result should not be kept across a change of it.
std::string TDataFolder::PathOf(const std::string& fileName) const {
  const QString path =
      QDir(canonicalFolder_).filePath(QFile::decodeName(QByteArray::fromStdString(fileName)));
  return QFile::encodeName(QDir::current().relativeFilePath(path)).toStdString();
}

TReadResult TDataFolder::ReadSafes(QUILLMARKSARRAY& safes, TUnreadableFound found) {
  std::optional<TFileFingerprint> fingerprint;
  const std::string path = PathOf(SafesFileName);
  const TReadResult result = ReadVersion(
      path,
      [&](const QByteArray* bytes) {
        // Without bytes the file is read by its path; with them, path goes along with the content
        // already in hand.
        return bytes != nullptr ? ReadSafesFileBytes(*bytes, path, safes)
                                : ReadSafesFileResult(path, safes);
      },
      fingerprint);
  if (result.LostSomething()) protection_.ProtectSafesFile(result.message, found);
  // Only a complete read of an existing file leaves a version to compare with. After a missing or
  // damaged one the next write gets nullptr, as for a file never seen.
  seenSafes_.reset();
  if (!result.LostSomething() && fingerprint && fingerprint->Exists()) seenSafes_ = *fingerprint;
  return result;
}

TReadResult TDataFolder::ReadAccounts(const std::string& fileName, SAFEINFOARRAY& accounts,
                                      bool sort, TUnreadableFound found) {
  const std::string name = TrimText(fileName);
  if (!IsUsableSafeFileName(name)) {
    // The caller's list is emptied, so accounts of an earlier read cannot pass for this file's.
    accounts.clear();
    return {TReadOutcome::Unreadable, protection_.SafeFileProtectionReason(name)};
  }
  std::optional<TFileFingerprint> fingerprint;
  const std::string path = PathOf(name);
  const TReadResult result = ReadVersion(
      path,
      [&](const QByteArray* bytes) {
        return bytes != nullptr ? ReadSafeFileBytes(*bytes, path, accounts, sort)
                                : ReadSafeFileResult(path, accounts, sort);
      },
      fingerprint);
  if (result.LostSomething()) protection_.ProtectSafeFile(name, result.message, found);
  // This ends the entry that FollowAccounts may hold a pointer to, which is why TakeIn fetches its
  // merge base before it calls the read.
  seenAccounts_.erase(name);
  if (!result.LostSomething() && fingerprint && fingerprint->Exists()) {
    seenAccounts_[name] = *fingerprint;
  }
  return result;
}

TReadResult TDataFolder::ReadSafesCopy(const QString& copyName, QUILLMARKSARRAY& safes) const {
  return ReadSafesFileResult(PathOf(QFile::encodeName(copyName).toStdString()), safes);
}

TReadResult TDataFolder::ReadAccountsCopy(const QString& copyName, SAFEINFOARRAY& accounts) const {
  return ReadSafeFileResult(PathOf(QFile::encodeName(copyName).toStdString()), accounts, false);
}

void TDataFolder::ForgetReads() {
  protection_.Clear();
  seenSafes_.reset();
  seenAccounts_.clear();
}

// Protection stays: a file that could not be read whole is still refused after its safe is closed.
void TDataFolder::ForgetAccounts(const std::string& fileName) {
  seenAccounts_.erase(TrimText(fileName));
}

// Asked afresh before each write, since a rekey can be left unfinished after the folder was
// claimed. With directory set, fileName plays no part.
std::optional<std::string> TDataFolder::Refusal(const std::string& fileName, bool directory) const {
  // A rekey under way renames its staged copies over the files: a change now would be lost.
  if (RekeyUnfinished(folder_)) return RekeyUnfinishedMessage(folder_).toStdString();
  if (directory) {
    if (protection_.IsSafesFileProtected()) return protection_.SafesFileProtectionReason();
  } else if (protection_.IsSafeFileProtected(fileName)) {
    return protection_.SafeFileProtectionReason(fileName);
  }
  return std::nullopt;
}

bool TDataFolder::BeforeReplacing(const std::string& path) const {
  if (keepBackups_ <= 0) return false;
  KeepBackup(QFile::decodeName(QByteArray::fromStdString(path)), keepBackups_);
  return true;
}

// The action sets kept through a reference to this call's local, so write must run it before
// returning and not store it. A file that did not exist before, or a write that fails after its
// backup was made, reports backupKept as false.
template <typename Write>
auto TDataFolder::KeepingBackup(const Write& write) const {
  bool kept = false;
  auto result = write(
      TBeforeReplace([this, &kept](const std::string& path) { kept = BeforeReplacing(path); }));
  result.backupKept = result.ok && kept;
  return result;
}

TSafesWrite TDataFolder::WriteSafes(const QUILLMARKSARRAY& safes) {
  if (const auto refusal = Refusal(SafesFileName, true)) return Refused(*refusal);
  return KeepingBackup([&](const TBeforeReplace& keepBackup) {
    // The pointer leads into seenSafes_ itself, so the new fingerprint is assigned only after Run
    // has finished with the old one.
    TCheckedWrite<TSafesFile> write(SafesFileName, PathOf(SafesFileName),
                                    seenSafes_ ? &*seenSafes_ : nullptr, keepBackup);
    TSafesWrite result = write.Run(safes);
    if (write.Unreadable()) {
      // From here on Refusal turns down each write of the directory until ForgetReads clears the
      // protection.
      protection_.ProtectSafesFile(*write.Unreadable(), TUnreadableFound::AfterChange);
    }
    if (write.Written()) seenSafes_ = *write.Written();
    return result;
  });
}

TAccountsWrite TDataFolder::WriteAccounts(const std::string& fileName,
                                          const SAFEINFOARRAY& accounts) {
  const std::string name = TrimText(fileName);
  if (const auto refusal = Refusal(name, false)) return Refused(*refusal);
  // A safe's first write finds no entry and passes nullptr; the entry made after it lets the
  // second write recognise the first one's version.
  const auto seen = seenAccounts_.find(name);
  return KeepingBackup([&](const TBeforeReplace& keepBackup) {
    TCheckedWrite<TAccountsFile> write(
        name, PathOf(name), seen != seenAccounts_.end() ? &seen->second : nullptr, keepBackup);
    TAccountsWrite result = write.Run(accounts);
    if (write.Unreadable()) {
      protection_.ProtectSafeFile(name, *write.Unreadable(), TUnreadableFound::AfterChange);
    }
    if (write.Written()) seenAccounts_[name] = *write.Written();
    return result;
  });
}

TWriteResult TDataFolder::RemoveSafeFile(const std::string& fileName,
                                         const QUILLMARKSARRAY& safes) {
  const std::string name = TrimText(fileName);
  // Tested before Refusal, so a file still in use gives a default result and not a refusal
  // message.
  if (SafeEntryOfFile(safes, name) || !IsUsableSafeFileName(name)) return {};
  if (const auto refusal = Refusal(name, false)) return Refused(*refusal);
  seenAccounts_.erase(name);
  return KeepingBackup([&](const TBeforeReplace& beforeReplace) {
    return RemoveDataFile(PathOf(name), beforeReplace);
  });
}

TRestoreResult TDataFolder::Restore(const TBackup& backup) {
  const bool directory = IsSafesFileName(backup.dataFileName);
  const std::string name = QFile::encodeName(backup.dataFileName).toStdString();
  // A name that no data file has is refused by the restore itself, in its own words.
  if (directory || IsUsableSafeFileName(name)) {
    if (const auto refusal = Refusal(name, directory)) {
      return {false, QString::fromStdString(*refusal), {}};
    }
  }
  // The file is put back as it was: what was seen of it no longer says anything.
  if (directory) {
    // A write made before the next read is then checked as a first one, without a base.
    seenSafes_.reset();
  } else {
    seenAccounts_.erase(name);
  }
  return RestoreBackup(folder_, backup, keepBackups_);
}

QString TDataFolder::SetAside(const QString& fileName, const QString& dataFileName) {
  return MoveIntoBackups(QDir(folder_).filePath(fileName), dataFileName, keepBackups_);
}

TRekeyResult TDataFolder::Rekey(const std::string& newPassphrase,
                                const std::function<bool(QString& error)>& beforeFinish) {
  // The :: is needed because the member hides the free function of the same name. Refusal is not
  // asked here: it would turn down the very call that finishes an interrupted rekey.
  return ::Rekey(folder_, newPassphrase, beforeFinish);
}
