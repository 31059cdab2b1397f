// The data folder following the disk: a version of a data file that came from elsewhere
// is read and merged with the list in memory, the version last seen here being the base.

#include <QFile>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "state/CheckedWrite.h"
#include "state/DataFolder.h"
#include "state/Merge.h"
#include "state/SecretWipe.h"
#include "state/StoredText.h"
#include "storage/DataFileNames.h"

namespace {

// What matches records of two versions (state/Merge.h): an account's name and user id, a
// safe's file name.
std::string KeyOf(const SAFEINFO& account) {
  return account.Account + '\0' + account.UserId;
}
std::string KeyOf(const SAFEENTRY& safe) {
  return safe.FileName.str();
}

// Whether the two lists hold the same records, in whatever order.
template <typename List>
bool SameRecords(const List& a, const List& b) {
  if (a.size() != b.size()) return false;
  std::multimap<std::string, std::size_t> unmatched;
  for (std::size_t i = 0; i < b.size(); ++i) unmatched.emplace(KeyOf(b[i]), i);
  for (const auto& record : a) {
    auto [first, last] = unmatched.equal_range(KeyOf(record));
    while (first != last && !(b[first->second] == record)) ++first;
    if (first == last) return false;
    unmatched.erase(first);
  }
  return true;
}

// Whether another version than seen (nullptr: none) is at path now. A file gone is left
// to the next write, which puts the list in memory back.
bool AnotherVersionAt(const std::string& path, const TFileFingerprint* seen) {
  const TDiskChange change =
      CheckDisk(QFile::decodeName(QByteArray::fromStdString(path)), seen).change;
  return change == TDiskChange::Changed || change == TDiskChange::Appeared;
}

// How one kind of data file is read and written through the data folder, for TakeIn.
template <typename Kind>
struct TFollowSteps {
  using List = typename Kind::List;
  std::string fileName;
  // The version last seen, before the read replaces it; nullptr: none.
  const TFileFingerprint* seen;
  // Reads the file, remembering the version and protecting a file it cannot read whole.
  std::function<TReadResult(List&)> read;
  std::function<TListWrite<List>(const List&)> write;
  std::function<std::string()> protectionReason;
};

template <typename Kind>
TFollowResult TakeIn(const TFollowSteps<Kind>& steps, typename Kind::List& list) {
  using List = typename Kind::List;
  std::optional<List> base =
      steps.seen != nullptr ? ReadBackVersion<Kind>(*steps.seen, steps.fileName) : std::nullopt;
  List theirs;
  const TReadResult read = steps.read(theirs);
  TFollowResult result;
  if (read.LostSomething()) {
    result = {TFollowOutcome::Unreadable, steps.protectionReason(), {}};
  } else if (read.outcome != TReadOutcome::Missing) {
    TMerged<List> merged = Kind::Merge(base ? &*base : nullptr, list, theirs);
    result.outcome = TFollowOutcome::Taken;
    result.notice = DescribeMerge(steps.fileName, merged.outcome, Kind::kNoun);
    WipeList(list);
    if (SameRecords(merged.list, theirs)) {
      // Nothing here that the disk does not hold: the disk's version, in its order.
      list = std::move(theirs);
    } else {
      TListWrite<List> written = steps.write(merged.list);
      if (!written.notice.empty()) result.notice = written.notice;
      result.written = static_cast<const TWriteResult&>(written);
      list = written.merged ? std::move(*written.merged) : std::move(merged.list);
    }
    WipeList(merged.list);
  }
  WipeList(theirs);
  WipeIfThere(base);
  return result;
}

}  // namespace

TFollowResult TDataFolder::FollowSafes(QUILLMARKSARRAY& safes) {
  if (Refusal(SafesFileName, true)) return {};
  const std::string path = PathOf(SafesFileName);
  const TFileFingerprint* seen = seenSafes_ ? &*seenSafes_ : nullptr;
  if (!AnotherVersionAt(path, seen)) return {};
  const TFollowSteps<TSafesFile> steps{
      SafesFileName, seen,
      [this](QUILLMARKSARRAY& list) { return ReadSafes(list, TUnreadableFound::AfterChange); },
      [this](const QUILLMARKSARRAY& list) { return WriteSafes(list); },
      [this] { return protection_.SafesFileProtectionReason(); }};
  return TakeIn(steps, safes);
}

TFollowResult TDataFolder::FollowAccounts(const std::string& fileName, SAFEINFOARRAY& accounts,
                                          bool sort) {
  const std::string name = TrimText(fileName);
  if (Refusal(name, false)) return {};
  const auto found = seenAccounts_.find(name);
  const TFileFingerprint* seen = found != seenAccounts_.end() ? &found->second : nullptr;
  if (!AnotherVersionAt(PathOf(name), seen)) return {};
  const TFollowSteps<TAccountsFile> steps{
      name, seen,
      [this, &name, sort](SAFEINFOARRAY& list) {
        return ReadAccounts(name, list, sort, TUnreadableFound::AfterChange);
      },
      [this, &name](const SAFEINFOARRAY& list) { return WriteAccounts(name, list); },
      [this, &name] { return protection_.SafeFileProtectionReason(name); }};
  return TakeIn(steps, accounts);
}
