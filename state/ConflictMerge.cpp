/*
 * Merges one conflict copy into its data file and then moves the copy into the backups.
 * MergeConflictCopy picks the kind of list from the data file's name; Merge reads both files,
 * merges them without a base, writes the result and sets the copy aside, in that order, so that a
 * failed read or write leaves the copy in its place. TSafesKind and TAccountsKind give that one
 * routine the same four operations on the folder.
 */
#include "state/ConflictMerge.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "platform/AnsiText.h"
#include "state/ApplicationState.h"
#include "state/Backups.h"
#include "state/DataFolder.h"
#include "state/Merge.h"
#include "state/SafeEntry.h"
#include "state/SecretWipe.h"
#include "storage/DataFileNames.h"

namespace {

// File names go into the message as its other texts are: Windows-1252.
std::string Ansi(const QString& text) {
  return QStringToAnsi(text);
}

std::string Today() {
  return QDate::currentDate().toString(Qt::ISODate).toStdString();
}

TConflictMerge LeftAlone(const std::string& why) {
  return {false, why};
}

// How the folder reads and writes the list of either kind of data file.
struct TSafesKind {
  using List = QUILLMARKSARRAY;
  static constexpr const char* kNoun = "safe";
  static TReadResult ReadCopy(TDataFolder& folder, const QString& name, List& list) {
    return folder.ReadSafesCopy(name, list);
  }
  // ReadSafes needs no name; the unnamed parameter keeps the signature equal to that of
  // TAccountsKind, so that Merge can call either.
  static TReadResult Read(TDataFolder& folder, const std::string&, List& list) {
    return folder.ReadSafes(list);
  }
  static TMerged<List> Merge(const List& ours, const List& theirs) {
    return MergeSafesWithoutBase(ours, theirs, Today());
  }
  static TWriteResult Write(TDataFolder& folder, const std::string&, const List& list) {
    return folder.WriteSafes(list);
  }
};

struct TAccountsKind {
  using List = SAFEINFOARRAY;
  static constexpr const char* kNoun = "account";
  static TReadResult ReadCopy(TDataFolder& folder, const QString& name, List& list) {
    return folder.ReadAccountsCopy(name, list);
  }
  static TReadResult Read(TDataFolder& folder, const std::string& fileName, List& list) {
    return folder.ReadAccounts(fileName, list, false);
  }
  static TMerged<List> Merge(const List& ours, const List& theirs) {
    return MergeAccountsWithoutBase(ours, theirs, Today());
  }
  static TWriteResult Write(TDataFolder& folder, const std::string& fileName, const List& list) {
    return folder.WriteAccounts(fileName, list);
  }
};

// The lists wiped however the merge ends.
template <typename List>
struct TWipedLists {
  List copy, data, merged;
  ~TWipedLists() {
    WipeList(copy);
    WipeList(data);
    WipeList(merged);
  }
};

template <typename Kind>
TConflictMerge Merge(TDataFolder& folder, const TConflictCopy& copy) {
  const std::string copyName = Ansi(copy.copyName);
  const std::string dataName = Ansi(copy.dataFileName);
  TWipedLists<typename Kind::List> lists;
  const TReadResult copyRead = Kind::ReadCopy(folder, copy.copyName, lists.copy);
  // A copy that has vanished is refused, as there is nothing to merge. The data file below is
  // tested for loss only, so a missing one does not stop the merge.
  if (copyRead.LostSomething() || copyRead.outcome == TReadOutcome::Missing) {
    return LeftAlone(copyName + " cannot be read under the container passphrase (" +
                     copyRead.message + "); it was left as it is.");
  }
  const TReadResult dataRead = Kind::Read(folder, dataName, lists.data);
  if (dataRead.LostSomething()) {
    return LeftAlone(dataName + " cannot be read (" + dataRead.message + "); " + copyName +
                     " was left as it is.");
  }
  TMerged<typename Kind::List> merge = Kind::Merge(lists.data, lists.copy);
  // Moved into lists so that it is wiped with the other two on every return.
  lists.merged = std::move(merge.list);
  // A merge that equals the data file is not written. With accounts A and B in the data file and
  // only an identical A in the copy, the merge is A and B again: the file stays untouched, yet the
  // copy is still set aside.
  if (!(lists.merged == lists.data)) {
    const TWriteResult written = Kind::Write(folder, dataName, lists.merged);
    if (!written.ok) return LeftAlone(written.message + " " + copyName + " was left as it is.");
  }
  QString keptAs;
  try {
    keptAs = folder.SetAside(copy.copyName, copy.dataFileName);
  } catch (const EBackupError& error) {
    // The data file already holds the merge here and keeps it; the result says not merged because
    // the copy has not been moved.
    return LeftAlone(copyName + " was merged into " + dataName +
                     ", but it stays where it is: " + error.what());
  }
  const std::string what = DescribeMergeOutcome(merge.outcome, Kind::kNoun);
  const std::string where = "; the copy is kept as " + std::string(BackupsFolderName) + "/" +
                            Ansi(QFileInfo(keptAs).fileName()) + ".";
  if (what.empty()) {
    return {true, copyName + " held nothing that " + dataName + " lacks" + where};
  }
  return {true, copyName + " was merged into " + dataName + ": " + what + where};
}

}  // namespace

bool IsDirectoryCopy(const TConflictCopy& copy) {
  return IsSafesFileName(copy.dataFileName);
}

std::optional<std::size_t> SafeEntryOfCopy(const TConflictCopy& copy,
                                           const QUILLMARKSARRAY& safes) {
  return SafeEntryOfFile(safes, QFile::encodeName(copy.dataFileName).toStdString());
}

TConflictMerge MergeConflictCopy(TDataFolder& folder, const TConflictCopy& copy) {
  if (IsDirectoryCopy(copy)) return Merge<TSafesKind>(folder, copy);
  // Reached only for names that are not the directory's, and tested before any file is read.
  if (!IsUsableSafeFileName(QFile::encodeName(copy.dataFileName).toStdString())) {
    return LeftAlone(Ansi(copy.copyName) + " is no copy of a data file; it was left as it is.");
  }
  return Merge<TAccountsKind>(folder, copy);
}
