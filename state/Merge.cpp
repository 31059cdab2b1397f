/*
 * Merges two versions of a list, ours and theirs, into one and puts what came in into words for
 * the user. One templated run serves accounts and safes alike: a small struct for each kind says
 * how a record is keyed, named and renamed. The run numbers repeated keys, indexes the versions by
 * key and number, then walks ours in order and slots in what only theirs has. Without a base no
 * record can count as removed, so the same walk gives a union. The describing functions work only
 * from the counts and names that the run gathered.
 */
#include "state/Merge.h"

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "storage/Format.h"

namespace {

// How the merge sees each kind of record: its key, and the name a conflict renames.
struct TAccountKind {
  using Record = SAFEINFO;
  // The most characters a conflict name may have, its suffix included. With a limit of 40, the 22
  // characters of " (conflict 2024-05-01)" would leave 18 for the old name.
  static constexpr std::size_t kNameLimit = qmk_storage::kAccountNameLength;
  static std::string Key(const SAFEINFO& account) { return Identity(account, account.Account); }
  // What must stay unique when our side of a conflict is renamed: name and user id.
  static std::string Identity(const SAFEINFO& account, const std::string& name) {
    // The zero byte keeps the two parts apart: without it, name "ab" with user id "c" and name "a"
    // with user id "bc" would give the same text.
    return name + '\0' + account.UserId;
  }
  static std::string Name(const SAFEINFO& account) { return account.Account; }
  static void Rename(SAFEINFO& account, const std::string& name) { account.Account = name; }
};

// Safes are matched by file name alone, so a safe renamed on one side is the same record with a
// change, not one removed and another added.
struct TSafeKind {
  using Record = SAFEENTRY;
  static constexpr std::size_t kNameLimit = decltype(SAFEENTRY::SafeName)::capacity();
  static std::string Key(const SAFEENTRY& safe) { return safe.FileName.str(); }
  // Both sides of a conflict keep the file name; the safe's name tells them apart.
  static std::string Identity(const SAFEENTRY&, const std::string& name) { return name; }
  static std::string Name(const SAFEENTRY& safe) { return safe.SafeName.str(); }
  static void Rename(SAFEENTRY& safe, const std::string& name) { safe.SafeName = name; }
};

// Tuples compare the year first, then the month, then the day, so 2024-03-01 counts as newer than
// 2024-02-28.
template <typename Record>
auto DateOf(const Record& record) {
  return std::make_tuple(record.Year, record.Month, record.Day);
}

// The n-th record of a key in a list: the identity by which versions are matched.
using TOccurrence = std::pair<std::string, int>;

template <typename Kind, typename List>
std::vector<TOccurrence> Occurrences(const List& list) {
  std::map<std::string, int> seen;
  std::vector<TOccurrence> result;
  result.reserve(list.size());
  for (const auto& record : list) {
    std::string key = Kind::Key(record);
    // A key not met before starts at 0, so the keys K, L, K give (K,0), (L,0), (K,1). The count
    // must be taken before the next line moves the key away.
    const int n = seen[key]++;
    result.emplace_back(std::move(key), n);
  }
  return result;
}

template <typename Kind, typename List>
std::map<TOccurrence, std::size_t> IndexOf(const std::vector<TOccurrence>& occurrences) {
  std::map<TOccurrence, std::size_t> index;
  // Occurrences has numbered equal keys apart, so each pair is new to the map and emplace drops
  // none.
  for (std::size_t i = 0; i < occurrences.size(); ++i) index.emplace(occurrences[i], i);
  return index;
}

// One merge, good for a single Run, which moves the result out. The lists are held by pointer and
// reference and must outlive the object; the functions below create it and run it in one
// expression. A null base asks for the merge without one.
template <typename Kind, typename List>
class TMergeRun {
  using Record = typename Kind::Record;

 public:
  TMergeRun(const List* base, const List& ours, const List& theirs, std::string day)
      : base_(base), ours_(ours), theirs_(theirs), day_(std::move(day)) {
    // Without a base either side may be the one renamed, and DescribeMergeOutcome has to word that
    // differently.
    merged_.outcome.olderRenamed = base_ == nullptr;
    oursIds_ = Occurrences<Kind>(ours);
    theirsIds_ = Occurrences<Kind>(theirs);
    oursIndex_ = IndexOf<Kind, List>(oursIds_);
    theirsIndex_ = IndexOf<Kind, List>(theirsIds_);
    if (base_) baseIndex_ = IndexOf<Kind, List>(Occurrences<Kind>(*base_));
    // The names of both sides are reserved before anything is emitted, even those of records the
    // merge will drop, so that a conflict name cannot equal one that comes later in the walk.
    // Names found only in the base stay free.
    for (const auto* list : {&ours, &theirs})
      for (const auto& record : *list) taken_.insert(Kind::Identity(record, Kind::Name(record)));
  }

  TMerged<List> Run() {
    // What only the other side has goes after the record it follows there.
    std::map<std::ptrdiff_t, std::vector<std::size_t>> after;
    // The position in ours of the last matched record, -1 while there is none. With ours A, B and
    // theirs X, A, Y, B, X is filed under -1 and Y under 0, which gives X, A, Y, B.
    std::ptrdiff_t anchor = -1;
    for (std::size_t j = 0; j < theirs_.size(); ++j) {
      const auto mine = oursIndex_.find(theirsIds_[j]);
      if (mine != oursIndex_.end()) {
        anchor = static_cast<std::ptrdiff_t>(mine->second);
      } else {
        after[anchor].push_back(j);
      }
    }
    EmitTheirsOnly(after[-1]);
    for (std::size_t i = 0; i < ours_.size(); ++i) {
      EmitOurs(i);
      // Runs even when EmitOurs dropped the record, or what followed it elsewhere would be lost. A
      // position with nothing filed gives an empty list.
      EmitTheirsOnly(after[static_cast<std::ptrdiff_t>(i)]);
    }
    return std::move(merged_);
  }

 private:
  const Record* Find(const std::map<TOccurrence, std::size_t>& index, const List& list,
                     const TOccurrence& id) const {
    const auto found = index.find(id);
    return found == index.end() ? nullptr : &list[found->second];
  }

  // Settles one record of ours against its match in theirs and in the base. A record added or
  // changed here alone is kept uncounted, because the outcome tells what came from elsewhere.
  void EmitOurs(std::size_t i) {
    const Record& mine = ours_[i];
    const Record* other = Find(theirsIndex_, theirs_, oursIds_[i]);
    const Record* start = base_ ? Find(baseIndex_, *base_, oursIds_[i]) : nullptr;
    if (!other) {
      if (start && mine == *start) {
        ++merged_.outcome.removed;  // removed elsewhere, untouched here
      } else {
        if (start) ++merged_.outcome.kept;  // removed elsewhere, changed here
        Keep(mine);
      }
      return;
    }
    // Must come before the tests against the base: a record that nobody touched would otherwise
    // count as changed elsewhere. The same change made on both sides also ends here, as one copy.
    if (mine == *other) return Keep(mine);
    if (start && mine == *start) {
      ++merged_.outcome.changed;
      return Keep(*other);
    }
    if (start && *other == *start) return Keep(mine);
    // Both sides differ from the base and from each other, or there is no base record to tell
    // which one changed.
    KeepBoth(mine, *other);
  }

  void EmitTheirsOnly(const std::vector<std::size_t>& indexes) {
    for (const std::size_t j : indexes) {
      const Record& other = theirs_[j];
      const Record* start = base_ ? Find(baseIndex_, *base_, theirsIds_[j]) : nullptr;
      // Also true for each record when there is no base, so what only theirs has is then always
      // added.
      if (!start) {
        ++merged_.outcome.added;
        Keep(other);
      } else if (!(other == *start)) {
        ++merged_.outcome.kept;  // removed here, changed elsewhere
        Keep(other);
      }  // else: removed here, untouched elsewhere
    }
  }

  // Changed apart to different contents: with a base, the record from elsewhere keeps its
  // name; without one, the newer does, ours on the same date. The other follows it, renamed.
  void KeepBoth(const Record& mine, const Record& other) {
    // Ours goes first unless it is strictly older, which settles equal dates. With a base the
    // dates play no part.
    const bool mineFirst = !base_ && !(DateOf(mine) < DateOf(other));
    const Record& first = mineFirst ? mine : other;
    // A copy, since it gets a new name while the input lists stay as they are.
    Record second = mineFirst ? other : mine;
    Keep(first);
    const std::string name = ConflictName(
        Kind::Name(second), day_, Kind::kNameLimit,
        [&](const std::string& n) { return taken_.count(Kind::Identity(second, n)) != 0; });
    // Reserved at once for later conflicts of this run: two accounts with the same name and user
    // id, both in conflict, become "Mail (conflict 2024-05-01)" and "Mail (conflict 2024-05-01
    // 2)".
    taken_.insert(Kind::Identity(second, name));
    Kind::Rename(second, name);
    merged_.outcome.renamed.push_back(name);
    Keep(second);
  }

  void Keep(const Record& record) { merged_.list.push_back(record); }

  const List* base_;
  const List& ours_;
  const List& theirs_;
  std::string day_;
  std::vector<TOccurrence> oursIds_, theirsIds_;
  std::map<TOccurrence, std::size_t> baseIndex_, oursIndex_, theirsIndex_;
  std::set<std::string> taken_;
  TMerged<List> merged_;
};

// The plural is made by adding "s", so noun must be a word that allows it: "1 account", "2
// accounts".
std::string Counted(int count, const std::string& noun, const std::string& what) {
  const bool one = count == 1;
  return std::to_string(count) + " " + noun + (one ? "" : "s") + " " + what;
}

}  // namespace

TMerged<SAFEINFOARRAY> MergeAccounts(const SAFEINFOARRAY& base, const SAFEINFOARRAY& ours,
                                     const SAFEINFOARRAY& theirs, const std::string& day) {
  return TMergeRun<TAccountKind, SAFEINFOARRAY>(&base, ours, theirs, day).Run();
}

TMerged<SAFEINFOARRAY> MergeAccountsWithoutBase(const SAFEINFOARRAY& ours,
                                                const SAFEINFOARRAY& theirs,
                                                const std::string& day) {
  return TMergeRun<TAccountKind, SAFEINFOARRAY>(nullptr, ours, theirs, day).Run();
}

TMerged<QUILLMARKSARRAY> MergeSafes(const QUILLMARKSARRAY& base, const QUILLMARKSARRAY& ours,
                                    const QUILLMARKSARRAY& theirs, const std::string& day) {
  return TMergeRun<TSafeKind, QUILLMARKSARRAY>(&base, ours, theirs, day).Run();
}

TMerged<QUILLMARKSARRAY> MergeSafesWithoutBase(const QUILLMARKSARRAY& ours,
                                               const QUILLMARKSARRAY& theirs,
                                               const std::string& day) {
  return TMergeRun<TSafeKind, QUILLMARKSARRAY>(nullptr, ours, theirs, day).Run();
}

std::string DescribeMerge(const std::string& fileName, const TMergeOutcome& outcome,
                          const std::string& noun) {
  const std::string what = DescribeMergeOutcome(outcome, noun);
  if (what.empty()) return {};
  return fileName + " had changed on disk: " + what + ".";
}

// Each count that is not zero gives one part. A merge in which nothing came in has no parts and
// gives an empty text, which DescribeMerge relies on to stay silent.
std::string DescribeMergeOutcome(const TMergeOutcome& outcome, const std::string& noun) {
  std::vector<std::string> parts;
  const auto wasOrWere = [](int count) { return count == 1 ? "was" : "were"; };
  if (outcome.added)
    parts.push_back(Counted(outcome.added, noun, "added elsewhere ") + wasOrWere(outcome.added) +
                    " kept");
  if (outcome.changed)
    parts.push_back(Counted(outcome.changed, noun, "changed elsewhere ") +
                    wasOrWere(outcome.changed) + " taken");
  if (outcome.removed)
    parts.push_back(Counted(outcome.removed, noun, "removed elsewhere ") +
                    wasOrWere(outcome.removed) + " removed here too");
  if (outcome.kept)
    parts.push_back(Counted(outcome.kept, noun, "removed on one side and changed on the other ") +
                    wasOrWere(outcome.kept) + " kept");
  if (!outcome.renamed.empty()) {
    const int count = static_cast<int>(outcome.renamed.size());
    std::string part = Counted(count, noun, "changed on both sides ") + wasOrWere(count) +
                       " kept twice, " + (outcome.olderRenamed ? "one as" : "ours as");
    // Names follow in the order the conflicts were met, as in: 1 account changed on both sides was
    // kept twice, ours as "Mail (conflict 2024-05-01)".
    for (std::size_t i = 0; i < outcome.renamed.size(); ++i)
      part += (i ? ", \"" : " \"") + outcome.renamed[i] + "\"";
    parts.push_back(part);
  }
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Three parts read "a, b and c", two read "a and b".
    if (i) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}
