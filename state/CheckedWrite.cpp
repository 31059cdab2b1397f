/*
 * Writes a list to its data file without losing a version that came to the disk since the file was
 * last seen. Run compares the disk with expected_; a changed or newly appeared file is read and
 * merged by TakeInDiskVersion, the list or the merge is written by WriteUnlessChanged, which looks
 * at the file again just before it is replaced, and Finish hands the merge back. expected_, base_
 * and merged_ carry over from one attempt to the next, so a retry builds on what was already
 * merged. The base and the merge still held are wiped when the object goes.
 */
#include "state/CheckedWrite.h"

#include <QDate>
#include <QFile>
#include <stdexcept>
#include <utility>

#include "state/SecretWipe.h"
#include "storage/VersionBytes.h"

namespace {

// A write tries this often when the file keeps changing under it.
constexpr int kAttempts = 3;

QString NativePath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// The date a merge today gives the records it renames.
std::string Today() {
  return QDate::currentDate().toString(Qt::ISODate).toStdString();
}

// Sums the outcomes of successive merges in one Run, so that the notice covers them together: a
// first merge that added 2 and a second that added 1 report 3. olderRenamed stays true once a
// merge has set it.
void Add(TMergeOutcome& total, const TMergeOutcome& more) {
  total.added += more.added;
  total.removed += more.removed;
  total.changed += more.changed;
  total.kept += more.kept;
  total.renamed.insert(total.renamed.end(), more.renamed.begin(), more.renamed.end());
  total.olderRenamed = total.olderRenamed || more.olderRenamed;
}

// Thrown before a replacement when the file is no longer what the check before the write
// found: the write is abandoned and tried again.
class EChangedMeanwhile : public std::runtime_error {
 public:
  EChangedMeanwhile() : std::runtime_error("The file changed while it was being written.") {}
};

}  // namespace

TReadResult TAccountsFile::Read(const std::string& path, List& list) {
  return ReadSafeFileResult(path, list, false);
}

TReadResult TAccountsFile::ReadBytes(const QByteArray& bytes, const std::string& name, List& list) {
  return ReadSafeFileBytes(bytes, name, list);
}

TWriteResult TAccountsFile::Write(const std::string& path, const List& list,
                                  const TBeforeReplace& beforeReplace, TWrittenFile* written) {
  return WriteSafeFileResult(path, list, beforeReplace, written);
}

TMerged<SAFEINFOARRAY> TAccountsFile::Merge(const List* base, const List& ours,
                                            const List& theirs) {
  return base != nullptr ? MergeAccounts(*base, ours, theirs, Today())
                         : MergeAccountsWithoutBase(ours, theirs, Today());
}

TReadResult TSafesFile::Read(const std::string& path, List& list) {
  return ReadSafesFileResult(path, list);
}

TReadResult TSafesFile::ReadBytes(const QByteArray& bytes, const std::string& name, List& list) {
  return ReadSafesFileBytes(bytes, name, list);
}

TWriteResult TSafesFile::Write(const std::string& path, const List& list,
                               const TBeforeReplace& beforeReplace, TWrittenFile* written) {
  return WriteSafesFileResult(path, list, beforeReplace, written);
}

TMerged<QUILLMARKSARRAY> TSafesFile::Merge(const List* base, const List& ours, const List& theirs) {
  return base != nullptr ? MergeSafes(*base, ours, theirs, Today())
                         : MergeSafesWithoutBase(ours, theirs, Today());
}

TReadResult ReadVersion(const std::string& path,
                        const std::function<TReadResult(const QByteArray* bytes)>& read,
                        std::optional<TFileFingerprint>& fingerprint) {
  const QString name = NativePath(path);
  for (int attempt = 1;; ++attempt) {
    fingerprint = FingerprintOf(name);
    TReadResult result =
        read(fingerprint && fingerprint->Exists() ? &fingerprint->Bytes() : nullptr);
    // The stamp is taken again after the read: when it is unchanged, the bytes parsed are still
    // the file's version. A file that gave no fingerprint is never steady.
    const bool steady = fingerprint && StampOf(name) == fingerprint->Stamp();
    if (steady || attempt == kAttempts) {
      // The third attempt returns whatever the read gave, but without a fingerprint, so the caller
      // cannot take the result for a known version.
      if (!steady) fingerprint.reset();
      return result;
    }
  }
}

template <typename Kind>
std::optional<typename Kind::List> ReadBackVersion(const TFileFingerprint& seen,
                                                   const std::string& fileName) {
  std::optional<typename Kind::List> list;
  if (!seen.Exists()) return list;
  // The list must exist before ReadBytes can fill it. A partial one is wiped and dropped, since a
  // base that lacks entries would mislead a three-way merge about what either side added.
  list.emplace();
  if (Kind::ReadBytes(seen.Bytes(), fileName, *list).LostSomething()) {
    WipeList(*list);
    list.reset();
  }
  return list;
}

// With no version seen there is no base to look for, so baseKnown_ starts true with base_ empty
// and a merge is two-way. Otherwise the base is decoded from expected_ only when a merge first
// needs it.
template <typename Kind>
TCheckedWrite<Kind>::TCheckedWrite(std::string fileName, std::string path,
                                   const TFileFingerprint* seen, TBeforeReplace keepBackup)
    : fileName_(std::move(fileName)),
      path_(std::move(path)),
      keepBackup_(std::move(keepBackup)),
      baseKnown_(seen == nullptr) {
  if (seen != nullptr) expected_ = *seen;
}

template <typename Kind>
TCheckedWrite<Kind>::~TCheckedWrite() {
  WipeIfThere(base_);
  WipeIfThere(merged_);
}

template <typename Kind>
const typename Kind::List* TCheckedWrite<Kind>::Base() {
  if (!baseKnown_) {
    // Set before the reading, so a version that cannot be read back is tried only once.
    baseKnown_ = true;
    base_ = ReadBackVersion<Kind>(expected_, fileName_);
  }
  return base_ ? &*base_ : nullptr;
}

template <typename Kind>
TListWrite<typename Kind::List> TCheckedWrite<Kind>::Run(const List& list) {
  // Changes found during the read and changes found just before the replacement draw on the same
  // three attempts. For example, version B is merged at the first, C takes B's place before the
  // rename, and the second merges C into the earlier merge with B as the base.
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const TDiskCheck disk = CheckDisk(NativePath(path_), &expected_);
    TFileStamp replacing = disk.now;
    if (disk.change == TDiskChange::Changed || disk.change == TDiskChange::Appeared) {
      bool keepsChanging = false;
      if (!TakeInDiskVersion(list, keepsChanging)) {
        if (keepsChanging) continue;
        return TListWrite<List>(
            {false,
             fileName_ + " had changed on disk and cannot be read now (" + *unreadable_ +
                 "). It was not written, so that nothing of it is lost; Quillmark does "
                 "not change it until the program is started again.",
             true});
      }
      // After a merge, the version that may be replaced is the one merged in, not the one
      // CheckDisk saw: the file may have changed again between the two.
      replacing = expected_.Stamp();
    }
    TWriteResult result;
    // Once merged_ exists it is what gets written, also when a later attempt finds the disk
    // unchanged; writing list then would drop what the earlier merge took in.
    if (!WriteUnlessChanged(merged_ ? *merged_ : list, replacing, result)) continue;
    if (!result.ok) return TListWrite<List>(result);
    return Finish(list);
  }
  return TListWrite<List>(
      {false,
       fileName_ + " kept changing on disk while it was being written; it was not written. Try "
                   "again in a moment.",
       true});
}

template <typename Kind>
bool TCheckedWrite<Kind>::TakeInDiskVersion(const List& list, bool& keepsChanging) {
  List theirs;
  std::optional<TFileFingerprint> fingerprint;
  const TReadResult read = ReadVersion(
      path_,
      [&](const QByteArray* bytes) {
        return bytes != nullptr ? Kind::ReadBytes(*bytes, path_, theirs)
                                : Kind::Read(path_, theirs);
      },
      fingerprint);
  // A version read only in part is never merged: the entries that could not be read would be gone
  // from the file after the write.
  if (read.LostSomething()) {
    WipeList(theirs);
    unreadable_ = read.message;
    return false;
  }
  if (!fingerprint) {
    WipeList(theirs);
    keepsChanging = true;
    return false;
  }
  if (read.outcome == TReadOutcome::Missing) {
    // Gone between the look and the read: written again, as a file that vanished is; the
    // version seen stays the base of a merge with a version that comes back.
    Base();
  } else {
    // The earlier merge, if there is one, stands in for list as our side. It and the old base are
    // wiped only after this call, which still reads both.
    TMerged<List> merge = Kind::Merge(Base(), merged_ ? *merged_ : list, theirs);
    Add(outcome_, merge.outcome);
    WipeIfThere(merged_);
    merged_ = std::move(merge.list);
    // What was read is the base of a merge with any version that comes after it.
    WipeIfThere(base_);
    base_ = std::move(theirs);
    baseKnown_ = true;
  }
  WipeList(theirs);
  // Replaced last, since Base() above may still have to decode the bytes of the old expected_. The
  // next attempt checks the disk against this version.
  expected_ = *fingerprint;
  return true;
}

// True means that Run need not try again, not that the write succeeded: any other failure comes
// back in result.
template <typename Kind>
bool TCheckedWrite<Kind>::WriteUnlessChanged(const List& list, const TFileStamp& replacing,
                                             TWriteResult& result) {
  // Tells an abandoned write from a failed one after Kind::Write has returned, since result alone
  // does not say which it was.
  bool changedMeanwhile = false;
  TWrittenFile written;
  result = Kind::Write(
      path_, list,
      [&](const std::string& target) {
        // The last looks before the rename: a version that came since the check is not lost.
        const QString name = NativePath(target);
        if (StampOf(name) != replacing) {
          changedMeanwhile = true;
          throw EChangedMeanwhile();
        }
        // Runs only after the stamp has matched, so that the version kept is the one about to be
        // replaced.
        if (keepBackup_) keepBackup_(target);
        // The backup (a hard link to the old file) sets that file's time, so from here on
        // only a version renamed into its place shows, by its inode: the way file-sync
        // tools put a version in place.
        const TFileStamp now = StampOf(name);
        if (!now.exists || now.inode != replacing.inode || now.device != replacing.device) {
          changedMeanwhile = true;
          throw EChangedMeanwhile();
        }
      },
      &written);
  if (changedMeanwhile) return false;
  if (result.ok) {
    written_.emplace(written.stamp, std::move(written.bytes));
  }
  return true;
}

template <typename Kind>
TListWrite<typename Kind::List> TCheckedWrite<Kind>::Finish(const List& list) {
  TListWrite<List> done;
  // When the merge equals the caller's list, the disk brought nothing new, so neither a notice nor
  // a list is returned.
  if (merged_ && !(*merged_ == list)) {
    done.notice = DescribeMerge(fileName_, outcome_, Kind::kNoun);
    done.merged = std::move(merged_);
    // An optional that was moved from still holds a value; the reset makes it truly empty.
    merged_.reset();
  }
  return done;
}

// The template bodies are in this file only, so other files link against these instantiations. A
// further kind of data file needs its own lines here.
template std::optional<SAFEINFOARRAY> ReadBackVersion<TAccountsFile>(const TFileFingerprint&,
                                                                     const std::string&);
template std::optional<QUILLMARKSARRAY> ReadBackVersion<TSafesFile>(const TFileFingerprint&,
                                                                    const std::string&);
template class TCheckedWrite<TAccountsFile>;
template class TCheckedWrite<TSafesFile>;
