#pragma once

// Reading and writing the application's lists: the directory into SafeList, the
// opened safe's file into AccountList, each written back whole after a change, all
// through the data folder that the program claimed for its run. A file that could not be
// read is protected and never written again in this run.

#include <optional>
#include <string>
#include <vector>

#include "state/ConflictCopies.h"
#include "state/ConflictMerge.h"
#include "state/DiskFollow.h"
#include "state/Protection.h"
#include "storage/FileResults.h"

class TDataFolder;

// The data folder the lists are read from and written to (nullptr: none, and every
// write is refused); returns the previous one. The program sets it once it holds the lock.
TDataFolder* SetListsDataFolder(TDataFolder* folder);
// The previous versions that writes of the lists keep per file (see TDataFolder).
void SetListsKeepBackups(int keepBackups);
// Forgets what the reads of the lists found (the protection): a new run.
void ForgetListsReads();

// Reads the directory file into SafeList when it exists. When it could not be read
// whole, it is protected and the returned text says why (the reader's status text).
std::optional<std::string> LoadSafeList();
// Reads the safe file fileName into AccountList (sorted by account when sort is set).
// When it could not be read whole, it is protected and the returned text says why.
std::optional<std::string> LoadAccounts(const std::string& fileName, bool sort);

// When the directory file on disk is another version than the one last read or written,
// takes it in: SafeList holds its merge with what SafeList held (see TDataFolder).
TFollowResult FollowSafeList();
// The same for AccountList and the safe file fileName (sorted by account when sort is set).
TFollowResult FollowAccounts(const std::string& fileName, bool sort);

// A list's write: how it went, and what the window tells of the file on disk.
struct TStoreResult : TWriteResult {
  TStoreResult() = default;
  explicit TStoreResult(const TWriteResult& result) : TWriteResult(result) {}
  // The list in memory was replaced by its merge with the version found on disk.
  bool listReplaced = false;
  // One sentence for the user on what the write found on disk; empty when none.
  std::string notice;
};

// Writes SafeList to the directory file. A protected directory is never written. When
// another version had come to the file, SafeList becomes the merge that was written.
TStoreResult StoreSafeList();
// Writes AccountList to the safe file fileName. A protected file is never written. When
// another version had come to the file, AccountList becomes the merge that was written.
TStoreResult StoreAccounts(const std::string& fileName);
// Forgets what was seen of the safe file fileName (its safe was closed).
void ForgetStoredAccounts(const std::string& fileName);

// The conflict copies that file-sync tools left in the lists' data folder, and one merged
// into its file through it (see MergeConflictCopy); the lists are not read again.
std::vector<TConflictCopy> ListsConflictCopies();
TConflictMerge MergeListsConflictCopy(const TConflictCopy& copy);
// Deletes a destroyed safe's file, unless another safe of SafeList still names it or
// its name is none that a safe's file may have.
TWriteResult RemoveUnusedSafeFile(const std::string& fileName);

// The protection of the lists' files in this run.
// The directory file could not be read at start-up.
bool IsSafesFileProtected();
// Why the directory is not written: a full sentence, fit for an error box.
std::string SafesFileProtectionReason();
// The safe file of that name could not be read when its safe was opened, or its name
// is none that a safe's file may have.
bool IsSafeFileProtected(const std::string& fileName);
// Why that safe file is not written: a full sentence, fit for an error box.
std::string SafeFileProtectionReason(const std::string& fileName);
