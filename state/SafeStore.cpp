/*
 * Moves the directory and the opened safe's accounts between the global lists and the disk,
 * through the one TDataFolder pointer that SetListsDataFolder sets. While that pointer is null,
 * loads still work but bypass the folder and its protection; writes, merges and deletions give
 * kNoDataFolder's message instead. A write's outcome passes through Taken, which may put a merged
 * list in place of the one in memory, so a caller must look at listReplaced before it uses
 * positions it held in the list.
 */
#include "state/SafeStore.h"

#include "state/ApplicationState.h"
#include "state/DataFolder.h"
#include "state/SecretWipe.h"
#include "state/StoredText.h"
#include "storage/QuillmarkFileAccessU.h"

namespace {

// Returns a reference to the pointer, so that SetListsDataFolder can assign through it. The folder
// is not owned here: whoever sets it must keep it alive until another pointer, or null, is set.
TDataFolder*& ListsFolder() {
  static TDataFolder* folder = nullptr;
  return folder;
}

// Without a data folder nothing was read through one, so nothing is protected but the
// names that no safe's file may have.
const TProtection& ListsProtection() {
  static const TProtection none;
  return ListsFolder() != nullptr ? ListsFolder()->Protection() : none;
}

const TWriteResult kNoDataFolder{false, "No data folder is claimed for writing.", true};

// The write's result for the window; a merged list takes the place of the one in memory.
template <typename List>
TStoreResult Taken(TListWrite<List>&& written, List& inMemory) {
  TStoreResult result(written);
  result.notice = written.notice;
  if (written.merged) {
    // The old texts are overwritten before the move, because the assignment alone would free their
    // buffers with the content still in them.
    WipeList(inMemory);
    inMemory = std::move(*written.merged);
    result.listReplaced = true;
  }
  return result;
}

}  // namespace

// Only the pointer is swapped: SafeList and AccountList keep what they hold, so the caller loads
// them again if they are to come from the new folder.
TDataFolder* SetListsDataFolder(TDataFolder* folder) {
  TDataFolder* previous = ListsFolder();
  ListsFolder() = folder;
  return previous;
}

void SetListsKeepBackups(int keepBackups) {
  if (ListsFolder() != nullptr) ListsFolder()->SetKeepBackups(keepBackups);
}

void ForgetListsReads() {
  if (ListsFolder() != nullptr) ListsFolder()->ForgetReads();
}

std::optional<std::string> LoadSafeList() {
  const TReadResult result = ListsFolder() != nullptr
                                 ? ListsFolder()->ReadSafes(SafeList)
                                 : ReadSafesFileResult(SafesFileName, SafeList);
  if (!result.LostSomething()) return std::nullopt;
  return result.message;
}

std::optional<std::string> LoadAccounts(const std::string& fileName, bool sort) {
  const std::string name = TrimText(fileName);
  const TReadResult result = ListsFolder() != nullptr
                                 ? ListsFolder()->ReadAccounts(name, AccountList, sort)
                                 : ReadSafeFileResult(name, AccountList, sort);
  if (!result.LostSomething()) return std::nullopt;
  return result.message;
}

TFollowResult FollowSafeList() {
  if (ListsFolder() == nullptr) return {};
  return ListsFolder()->FollowSafes(SafeList);
}

TFollowResult FollowAccounts(const std::string& fileName, bool sort) {
  if (ListsFolder() == nullptr) return {};
  return ListsFolder()->FollowAccounts(fileName, AccountList, sort);
}

TStoreResult StoreSafeList() {
  if (ListsFolder() == nullptr) return TStoreResult(kNoDataFolder);
  return Taken(ListsFolder()->WriteSafes(SafeList), SafeList);
}

TStoreResult StoreAccounts(const std::string& fileName) {
  if (ListsFolder() == nullptr) return TStoreResult(kNoDataFolder);
  return Taken(ListsFolder()->WriteAccounts(fileName, AccountList), AccountList);
}

void ForgetStoredAccounts(const std::string& fileName) {
  if (ListsFolder() != nullptr) ListsFolder()->ForgetAccounts(fileName);
}

std::vector<TConflictCopy> ListsConflictCopies() {
  if (ListsFolder() == nullptr) return {};
  return FindConflictCopies(ListsFolder()->Folder());
}

TConflictMerge MergeListsConflictCopy(const TConflictCopy& copy) {
  if (ListsFolder() == nullptr) return {false, kNoDataFolder.message};
  return MergeConflictCopy(*ListsFolder(), copy);
}

TWriteResult RemoveUnusedSafeFile(const std::string& fileName) {
  if (ListsFolder() == nullptr) return kNoDataFolder;
  return ListsFolder()->RemoveSafeFile(fileName, SafeList);
}

bool IsSafesFileProtected() {
  return ListsProtection().IsSafesFileProtected();
}

std::string SafesFileProtectionReason() {
  return ListsProtection().SafesFileProtectionReason();
}

bool IsSafeFileProtected(const std::string& fileName) {
  return ListsProtection().IsSafeFileProtected(fileName);
}

std::string SafeFileProtectionReason(const std::string& fileName) {
  return ListsProtection().SafeFileProtectionReason(fileName);
}
