#pragma once

// The write of a list to its data file, checked against the version of the file last seen
// (state/DataFolder.h tells the rules). Used by TDataFolder, which keeps the versions seen
// and the protection; nothing else writes through it.

#include <functional>
#include <optional>
#include <string>

#include "state/FileFingerprint.h"
#include "state/ListWrite.h"
#include "state/Merge.h"
#include "storage/QuillmarkFileAccessU.h"
#include "storage/ReplacingWrites.h"

// The two kinds of data file, as the checked write sees them.
struct TAccountsFile {
  using List = SAFEINFOARRAY;
  static constexpr const char* kNoun = "account";
  static TReadResult Read(const std::string& path, List& list);
  // A version's bytes held in memory; name for the messages.
  static TReadResult ReadBytes(const QByteArray& bytes, const std::string& name, List& list);
  static TWriteResult Write(const std::string& path, const List& list,
                            const TBeforeReplace& beforeReplace, TWrittenFile* written);
  // Three-way with a base, else two-way.
  static TMerged<List> Merge(const List* base, const List& ours, const List& theirs);
};

struct TSafesFile {
  using List = QUILLMARKSARRAY;
  static constexpr const char* kNoun = "safe";
  static TReadResult Read(const std::string& path, List& list);
  static TReadResult ReadBytes(const QByteArray& bytes, const std::string& name, List& list);
  static TWriteResult Write(const std::string& path, const List& list,
                            const TBeforeReplace& beforeReplace, TWrittenFile* written);
  static TMerged<List> Merge(const List* base, const List& ours, const List& theirs);
};

// Takes the fingerprint of a file and reads the version from its bytes with read(&bytes),
// so that the file is read once; read(nullptr) reads the file itself, for its own words,
// when nothing is there or it cannot be opened. The fingerprint is none when the file kept
// changing while it was read, so that no version is taken for another.
TReadResult ReadVersion(const std::string& path,
                        const std::function<TReadResult(const QByteArray* bytes)>& read,
                        std::optional<TFileFingerprint>& fingerprint);

// The version seen, read back from the bytes kept of it: the base of a merge with a
// version that came since. None when nothing was there, or it cannot be read back
// (written under another passphrase since).
template <typename Kind>
std::optional<typename Kind::List> ReadBackVersion(const TFileFingerprint& seen,
                                                   const std::string& fileName);

template <typename Kind>
class TCheckedWrite {
 public:
  using List = typename Kind::List;

  // fileName: the name told to the user; path: the name the storage routines take;
  // seen: the version last read or written, none for a file never seen; keepBackup: the
  // folder's action before the file is replaced.
  TCheckedWrite(std::string fileName, std::string path, const TFileFingerprint* seen,
                TBeforeReplace keepBackup);
  TCheckedWrite(const TCheckedWrite&) = delete;
  TCheckedWrite& operator=(const TCheckedWrite&) = delete;
  ~TCheckedWrite();

  // Writes list, or its merge with the version that came to the disk meanwhile.
  TListWrite<List> Run(const List& list);

  // After Run: what is on disk now, when it wrote; the reader's status, when the file had
  // changed and could not be read.
  const std::optional<TFileFingerprint>& Written() const { return written_; }
  const std::optional<std::string>& Unreadable() const { return unreadable_; }

 private:
  // Reads the version on disk and merges what is to be written with it; false when it
  // cannot be read (unreadable_ says why) or keeps changing.
  bool TakeInDiskVersion(const List& list, bool& keepsChanging);
  // Writes the list; false when the file changed between the check and the replacement.
  bool WriteUnlessChanged(const List& list, const TFileStamp& replacing, TWriteResult& result);
  // The base of a merge: the version expected on disk; none when it was never seen or
  // cannot be read back (written under another passphrase since).
  const List* Base();
  TListWrite<List> Finish(const List& list);

  std::string fileName_;
  std::string path_;
  TBeforeReplace keepBackup_;
  TFileFingerprint expected_;  // the version the write expects on disk
  bool baseKnown_ = false;     // base_ stands for expected_
  std::optional<List> base_;
  std::optional<List> merged_;
  TMergeOutcome outcome_;
  std::optional<TFileFingerprint> written_;
  std::optional<std::string> unreadable_;
};

extern template class TCheckedWrite<TAccountsFile>;
extern template class TCheckedWrite<TSafesFile>;
