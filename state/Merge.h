#pragma once

// Merging a list that changed in two places: a safe's accounts, matched by account name and
// user id, or the directory's safes, matched by file name. Records with the same key are
// matched in their order: the second "Mail"/"ann" of one version is the second of the other.
//
// With a base (the version both sides started from) the merge is three-way: what one side
// added is kept, what one side removed and the other left alone is removed, what one side
// changed is taken. A record changed on both sides to different contents, or added on both
// sides with different contents, is kept twice: the one from elsewhere under its own name,
// ours renamed "<name> (conflict YYYY-MM-DD)". A record removed on one side and changed on
// the other is kept as changed: a merge never loses an edit.
//
// Without a base (a file-sync tool's conflict copy) the merge is the union: a record on
// both sides with different contents is kept twice, the one with the newer date first under
// its own name (ours, the version in place, when both have the same date), the other
// renamed after it.

#include <string>
#include <vector>

#include "storage/QuillmarkFileAccessU.h"

// What came in from elsewhere, for telling the user.
struct TMergeOutcome {
  int added = 0;    // added elsewhere, kept
  int removed = 0;  // removed elsewhere, removed here too
  int changed = 0;  // changed elsewhere only, taken
  int kept = 0;     // removed on one side but changed on the other: kept as changed
  std::vector<std::string> renamed;  // the names our side of each conflict was given
  // Merged without a base: renamed holds the names the older side of each was given,
  // ours or theirs.
  bool olderRenamed = false;
};

template <typename List>
struct TMerged {
  List list;
  TMergeOutcome outcome;
};

// day: the date the conflict names carry, "YYYY-MM-DD".
TMerged<SAFEINFOARRAY> MergeAccounts(const SAFEINFOARRAY& base, const SAFEINFOARRAY& ours,
                                     const SAFEINFOARRAY& theirs, const std::string& day);
TMerged<SAFEINFOARRAY> MergeAccountsWithoutBase(const SAFEINFOARRAY& ours,
                                                const SAFEINFOARRAY& theirs,
                                                const std::string& day);
TMerged<QUILLMARKSARRAY> MergeSafes(const QUILLMARKSARRAY& base, const QUILLMARKSARRAY& ours,
                                    const QUILLMARKSARRAY& theirs, const std::string& day);
TMerged<QUILLMARKSARRAY> MergeSafesWithoutBase(const QUILLMARKSARRAY& ours,
                                               const QUILLMARKSARRAY& theirs,
                                               const std::string& day);

// "<name> (conflict <day>)", the name cut so that the whole fits in limit characters; a
// number after the day (" 2", " 3", ...) when taken(candidate) says the name is in use.
template <typename Taken>
std::string ConflictName(const std::string& name, const std::string& day, std::size_t limit,
                         Taken&& taken) {
  for (int number = 1;; ++number) {
    std::string suffix = " (conflict " + day;
    if (number > 1) suffix += " " + std::to_string(number);
    suffix += ")";
    const std::size_t room = limit > suffix.size() ? limit - suffix.size() : 0;
    std::string candidate = name.substr(0, room) + suffix;
    if (!taken(candidate)) return candidate;
  }
}

// One sentence for the user: "QMKABCDE.DAT had changed on disk: 1 account added elsewhere
// was kept." noun is the record's name ("account", "safe"); empty when nothing came in.
std::string DescribeMerge(const std::string& fileName, const TMergeOutcome& outcome,
                          const std::string& noun);
// What came in, without the file: "1 account added elsewhere was kept"; empty when nothing.
std::string DescribeMergeOutcome(const TMergeOutcome& outcome, const std::string& noun);
