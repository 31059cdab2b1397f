#include "state/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "state/ApplicationState.h"
#include "state/StoredText.h"
#include "storage/ReplacingWrites.h"

namespace {

bool IsDirectoryFile(const QString& fileName) {
  return fileName.compare(QLatin1String(SafesFileName), Qt::CaseInsensitive) == 0;
}

TWriteResult Refused(const std::string& reason) {
  return {false, reason, true};
}

}  // namespace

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

std::string TDataFolder::PathOf(const std::string& fileName) const {
  const QString path =
      QDir(canonicalFolder_).filePath(QFile::decodeName(QByteArray::fromStdString(fileName)));
  return QFile::encodeName(QDir::current().relativeFilePath(path)).toStdString();
}

TReadResult TDataFolder::ReadSafes(QUILLMARKSARRAY& safes) {
  const TReadResult result = ReadSafesFileResult(PathOf(SafesFileName), safes);
  if (result.LostSomething()) protection_.ProtectSafesFile(result.message);
  return result;
}

TReadResult TDataFolder::ReadAccounts(const std::string& fileName, SAFEINFOARRAY& accounts,
                                      bool sort) {
  const std::string name = TrimText(fileName);
  if (!IsUsableSafeFileName(name)) {
    accounts.clear();
    return {TReadOutcome::Unreadable, protection_.SafeFileProtectionReason(name)};
  }
  const TReadResult result = ReadSafeFileResult(PathOf(name), accounts, sort);
  if (result.LostSomething()) protection_.ProtectSafeFile(name, result.message);
  return result;
}

void TDataFolder::ForgetReads() {
  protection_.Clear();
}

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

TWriteResult TDataFolder::KeepingBackup(
    const std::function<TWriteResult(const TBeforeReplace&)>& write) const {
  bool kept = false;
  TWriteResult result =
      write([this, &kept](const std::string& path) { kept = BeforeReplacing(path); });
  result.backupKept = result.ok && kept;
  return result;
}

TWriteResult TDataFolder::WriteSafes(const QUILLMARKSARRAY& safes) {
  if (const auto refusal = Refusal(SafesFileName, true)) return Refused(*refusal);
  return KeepingBackup([&](const TBeforeReplace& beforeReplace) {
    return WriteSafesFileResult(PathOf(SafesFileName), safes, beforeReplace);
  });
}

TWriteResult TDataFolder::WriteAccounts(const std::string& fileName,
                                        const SAFEINFOARRAY& accounts) {
  const std::string name = TrimText(fileName);
  if (const auto refusal = Refusal(name, false)) return Refused(*refusal);
  return KeepingBackup([&](const TBeforeReplace& beforeReplace) {
    return WriteSafeFileResult(PathOf(name), accounts, beforeReplace);
  });
}

TWriteResult TDataFolder::RemoveSafeFile(const std::string& fileName,
                                         const QUILLMARKSARRAY& safes) {
  const std::string name = TrimText(fileName);
  for (const SAFEENTRY& other : safes) {
    if (TrimText(other.FileName) == name) return {};
  }
  if (!IsUsableSafeFileName(name)) return {};
  if (const auto refusal = Refusal(name, false)) return Refused(*refusal);
  return KeepingBackup([&](const TBeforeReplace& beforeReplace) {
    return RemoveDataFile(PathOf(name), beforeReplace);
  });
}

TRestoreResult TDataFolder::Restore(const TBackup& backup) {
  const bool directory = IsDirectoryFile(backup.dataFileName);
  const std::string name = QFile::encodeName(backup.dataFileName).toStdString();
  // A name that no data file has is refused by the restore itself, in its own words.
  if (directory || IsUsableSafeFileName(name)) {
    if (const auto refusal = Refusal(name, directory)) {
      return {false, QString::fromStdString(*refusal), {}};
    }
  }
  return RestoreBackup(folder_, backup, keepBackups_);
}

TRekeyResult TDataFolder::Rekey(const std::string& newPassphrase,
                                const std::function<bool(QString& error)>& beforeFinish) {
  return ::Rekey(folder_, newPassphrase, beforeFinish);
}
