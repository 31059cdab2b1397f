#include "state/SafeStore.h"

#include "state/ApplicationState.h"
#include "state/Protection.h"
#include "state/StoredText.h"
#include "storage/QuillmarkFileAccessU.h"

namespace {

// Missing and empty files hold nothing to lose; any other failure protects the file.
bool LostSomething(const TReadResult& result) {
  return result.outcome == TReadOutcome::Unreadable || result.outcome == TReadOutcome::Damaged;
}

TWriteResult Refused(const std::string& reason) {
  return {false, reason, true};
}

}  // namespace

std::optional<std::string> LoadSafeList() {
  const TReadResult result = ReadSafesFileResult(SafesFileName, SafeList);
  if (!LostSomething(result)) return std::nullopt;
  ProtectSafesFile(result.message);
  return result.message;
}

std::optional<std::string> LoadAccounts(const std::string& fileName, bool sort) {
  const std::string name = TrimText(fileName);
  const TReadResult result = ReadSafeFileResult(name, AccountList, sort);
  if (!LostSomething(result)) return std::nullopt;
  ProtectSafeFile(name, result.message);
  return result.message;
}

TWriteResult StoreSafeList() {
  // Never reached while the directory is protected; checked once more, since
  // overwriting an unreadable directory would lose the safes it still holds.
  if (IsSafesFileProtected()) return Refused(SafesFileProtectionReason());
  return WriteSafesFileResult(SafesFileName, SafeList);
}

TWriteResult StoreAccounts(const std::string& fileName) {
  const std::string name = TrimText(fileName);
  if (IsSafeFileProtected(name)) return Refused(SafeFileProtectionReason(name));
  return WriteSafeFileResult(name, AccountList);
}

TWriteResult RemoveUnusedSafeFile(const std::string& fileName) {
  const std::string name = TrimText(fileName);
  for (const SAFEENTRY& other : SafeList) {
    if (TrimText(other.FileName) == name) return {};
  }
  if (!IsUsableSafeFileName(name)) return {};
  return RemoveDataFile(name);
}
