// The merge of two versions of a safe's accounts and of the directory, case by case.

#include "state/Merge.h"
#include "tests/support/Secrets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Merges small lists built in memory and compares the result, order included, with what is written
// out by hand. A three-way merge takes the last common version (base), the list here (ours) and
// the one from elsewhere (theirs); without a base only the two versions are joined. Acc and Safe
// build the entries, and the two Shown functions flatten a merged list to strings. The outcome
// that comes with the list is checked too, and DescribeMerge turns such an outcome into the
// sentence for the user. The day is handed to the merge, so the conflict names are the same on
// every run.
const std::string kDay = "2026-12-16";

// An account whose password stands for its contents: same name, user id and password
// means the same account. The date is set apart for the cases that need it.
SAFEINFO Acc(const std::string& name, const std::string& password,
             const std::string& userId = "ann", int year = 2026) {
  // The address, day, month and remarks are the same for each account, so two versions differ just
  // by what the caller passes.
  return {name, userId, password, "https://example.com", 16, 12, year, "remarks"};
}

// What a merged list holds: "name/user id/password" for each account, in order.
std::vector<std::string> Shown(const SAFEINFOARRAY& accounts) {
  // The date, address and remarks are left out: a difference in those alone would not show in a
  // comparison of these strings.
  std::vector<std::string> shown;
  for (const auto& a : accounts) shown.push_back(a.Account + "/" + a.UserId + "/" + a.Password);
  return shown;
}

// The outcome is written in the order added, removed, changed, kept, renamed. An empty one means
// that nothing came in from elsewhere and nothing clashed, even if ours has changes of its own.
struct TCase {
  const char* what;
  SAFEINFOARRAY base, ours, theirs;
  std::vector<std::string> expected;
  TMergeOutcome outcome;  // the counts and the renamed names expected
};

// Carries the same date as kDay; the two have to be changed together.
const std::string kConflictA = "A (conflict 2026-12-16)";

// Accounts are matched by name and user id. Where one side alone differs from the base, that side
// wins, and the counts of added, removed and changed cover only what came from elsewhere. A
// removal against a change keeps the changed account and counts it as kept. Two different changes
// keep both accounts, theirs first under its own name and ours right after it under a conflict
// name.
std::vector<TCase> Cases() {
  // In the case of several accounts with one key, the pairs go by position: the first is 1 in the
  // base and 3 elsewhere, so 3 is taken and counted as changed; the second is 1b in the base and
  // 2b here, so 2b stays uncounted. In the last case the plain conflict name is in use already, so
  // the number 2 goes inside the brackets.
  return {
      {"nothing changed", {Acc("A", "1")}, {Acc("A", "1")}, {Acc("A", "1")}, {"A/ann/1"}, {}},
      {"added elsewhere",
       {Acc("A", "1")},
       {Acc("A", "1")},
       {Acc("A", "1"), Acc("B", "1")},
       {"A/ann/1", "B/ann/1"},
       {1, 0, 0, 0, {}}},
      {"added here",
       {Acc("A", "1")},
       {Acc("A", "1"), Acc("B", "1")},
       {Acc("A", "1")},
       {"A/ann/1", "B/ann/1"},
       {}},
      {"added on both sides, other keys",
       {Acc("A", "1")},
       {Acc("A", "1"), Acc("B", "1")},
       {Acc("A", "1"), Acc("C", "1")},
       {"A/ann/1", "C/ann/1", "B/ann/1"},
       {1, 0, 0, 0, {}}},
      {"added elsewhere goes after the account it follows there",
       {Acc("A", "1"), Acc("C", "1")},
       {Acc("A", "1"), Acc("C", "1")},
       {Acc("A", "1"), Acc("B", "1"), Acc("C", "1")},
       {"A/ann/1", "B/ann/1", "C/ann/1"},
       {1, 0, 0, 0, {}}},
      {"removed elsewhere, unchanged here",
       {Acc("A", "1"), Acc("B", "1")},
       {Acc("A", "1"), Acc("B", "1")},
       {Acc("A", "1")},
       {"A/ann/1"},
       {0, 1, 0, 0, {}}},
      {"removed here, unchanged elsewhere",
       {Acc("A", "1"), Acc("B", "1")},
       {Acc("A", "1")},
       {Acc("A", "1"), Acc("B", "1")},
       {"A/ann/1"},
       {}},
      {"changed elsewhere only",
       {Acc("A", "1")},
       {Acc("A", "1")},
       {Acc("A", "2")},
       {"A/ann/2"},
       {0, 0, 1, 0, {}}},
      {"changed here only", {Acc("A", "1")}, {Acc("A", "2")}, {Acc("A", "1")}, {"A/ann/2"}, {}},
      {"the same change on both sides",
       {Acc("A", "1")},
       {Acc("A", "2")},
       {Acc("A", "2")},
       {"A/ann/2"},
       {}},
      {"changed on both sides: elsewhere's under its name, ours renamed",
       {Acc("A", "1")},
       {Acc("A", "2")},
       {Acc("A", "3")},
       {"A/ann/3", kConflictA + "/ann/2"},
       {0, 0, 0, 0, {kConflictA}}},
      {"removed elsewhere, changed here: kept",
       {Acc("A", "1")},
       {Acc("A", "2")},
       {},
       {"A/ann/2"},
       {0, 0, 0, 1, {}}},
      {"removed here, changed elsewhere: kept",
       {Acc("A", "1")},
       {},
       {Acc("A", "3")},
       {"A/ann/3"},
       {0, 0, 0, 1, {}}},
      {"added on both sides with one key, different contents",
       {},
       {Acc("A", "2")},
       {Acc("A", "3")},
       {"A/ann/3", kConflictA + "/ann/2"},
       {0, 0, 0, 0, {kConflictA}}},
      {"added on both sides alike", {}, {Acc("A", "2")}, {Acc("A", "2")}, {"A/ann/2"}, {}},
      {"same name, other user id: two accounts",
       {Acc("A", "1", "ann")},
       {Acc("A", "1", "ann"), Acc("A", "1", "bob")},
       {Acc("A", "2", "ann")},
       {"A/ann/2", "A/bob/1"},
       {0, 0, 1, 0, {}}},
      {"several accounts of one key are matched in their order",
       {Acc("A", "1"), Acc("A", "1b")},
       {Acc("A", "1"), Acc("A", "2b")},
       {Acc("A", "3"), Acc("A", "1b")},
       {"A/ann/3", "A/ann/2b"},
       {0, 0, 1, 0, {}}},
      {"a conflict name that is taken gets a number",
       {Acc("A", "1")},
       {Acc("A", "2"), Acc(kConflictA, "x")},
       {Acc("A", "3"), Acc(kConflictA, "x")},
       {"A/ann/3", "A (conflict 2026-12-16 2)/ann/2", kConflictA + "/ann/x"},
       {0, 0, 0, 0, {"A (conflict 2026-12-16 2)"}}},
  };
}

TEST(MergeTest, ThreeWayMergeOfAccountsCaseByCase) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    const auto merged = MergeAccounts(c.base, c.ours, c.theirs, kDay);
    EXPECT_SECRET_EQ(Shown(merged.list), c.expected);
    EXPECT_EQ(merged.outcome.added, c.outcome.added);
    EXPECT_EQ(merged.outcome.removed, c.outcome.removed);
    EXPECT_EQ(merged.outcome.changed, c.outcome.changed);
    EXPECT_EQ(merged.outcome.kept, c.outcome.kept);
    EXPECT_EQ(merged.outcome.renamed, c.outcome.renamed);
  }
}

TEST(MergeTest, AConflictNameFitsTheAccountNameLimit) {
  const std::string longName(40, 'N');
  const auto merged =
      MergeAccounts({Acc(longName, "1")}, {Acc(longName, "2")}, {Acc(longName, "3")}, kDay);
  // Stops the test here if an account is missing, as the lines below index the second one, which
  // is ours.
  ASSERT_EQ(merged.list.size(), 2u);
  // The suffix takes 22 characters, so the name is cut to 40 - 22 = 18 and the suffix stays whole.
  EXPECT_EQ(merged.list[1].Account, std::string(18, 'N') + " (conflict 2026-12-16)");
  EXPECT_EQ(merged.list[1].Account.size(), 40u);
}

TEST(MergeTest, WithoutABaseTheUnionKeepsBothVersionsNewestFirst) {
  struct TRow {
    const char* what;
    SAFEINFOARRAY ours, theirs;
    std::vector<std::string> expected;
  };
  // With no base, an account missing on one side cannot be told from one added on the other, so it
  // stays. Of two versions with one key, the later date keeps the name: 2026 here against 2025
  // elsewhere leaves ours as A and renames theirs.
  const std::vector<TRow> rows = {
      {"union",
       {Acc("A", "1"), Acc("B", "1")},
       {Acc("A", "1"), Acc("C", "1")},
       {"A/ann/1", "C/ann/1", "B/ann/1"}},
      {"ours newer",
       {Acc("A", "ours", "ann", 2026)},
       {Acc("A", "theirs", "ann", 2025)},
       {"A/ann/ours", kConflictA + "/ann/theirs"}},
      {"theirs newer",
       {Acc("A", "ours", "ann", 2025)},
       {Acc("A", "theirs", "ann", 2026)},
       {"A/ann/theirs", kConflictA + "/ann/ours"}},
      {"the same date: ours, the version in place, keeps its name",
       {Acc("A", "ours")},
       {Acc("A", "theirs")},
       {"A/ann/ours", kConflictA + "/ann/theirs"}},
      {"nothing removed without a base", {Acc("A", "1")}, {}, {"A/ann/1"}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_SECRET_EQ(Shown(MergeAccountsWithoutBase(row.ours, row.theirs, kDay).list),
                     row.expected);
  }
}

SAFEENTRY Safe(const std::string& name, const std::string& fileName,
               const std::string& owner = "Ann") {
  SAFEENTRY safe;
  safe.SafeName = name;
  safe.SafeOwner = owner;
  safe.FileName = fileName;
  safe.Day = 16;
  safe.Month = 12;
  safe.Year = 2026;
  safe.SafePassword = "PASSWORD";
  return safe;
}

// The owner is not shown, so a change of owner needs a check of its own.
std::vector<std::string> Shown(const QUILLMARKSARRAY& safes) {
  std::vector<std::string> shown;
  for (const auto& s : safes) shown.push_back(s.SafeName.str() + "/" + s.FileName.str());
  return shown;
}

TEST(MergeTest, SafesAreMatchedByTheirFileName) {
  const QUILLMARKSARRAY base = {Safe("Home", "QMKAAAAA.DAT"), Safe("Work", "QMKBBBBB.DAT")};
  // Here: Work removed, a new safe; elsewhere: Home's owner changed, another new safe.
  const QUILLMARKSARRAY ours = {Safe("Home", "QMKAAAAA.DAT"), Safe("Bank", "QMKCCCCC.DAT")};
  const QUILLMARKSARRAY theirs = {Safe("Home", "QMKAAAAA.DAT", "Bob"), Safe("Work", "QMKBBBBB.DAT"),
                                  Safe("Club", "QMKDDDDD.DAT")};
  // Home takes the owner Bob from elsewhere (changed 1) and Club is new there (added 1). Work was
  // removed here and is unchanged there, so it goes without being counted; Bank, new here, comes
  // after the entries from elsewhere.
  const auto merged = MergeSafes(base, ours, theirs, kDay);
  EXPECT_EQ(Shown(merged.list), (std::vector<std::string>{"Home/QMKAAAAA.DAT", "Club/QMKDDDDD.DAT",
                                                          "Bank/QMKCCCCC.DAT"}));
  EXPECT_EQ(merged.list[0].SafeOwner, "Bob");
  EXPECT_EQ(merged.outcome.added, 1);
  EXPECT_EQ(merged.outcome.changed, 1);

  // Renamed on both sides: both entries stay, ours under a conflict name.
  const auto both =
      MergeSafes(base, {Safe("Mine", "QMKAAAAA.DAT")}, {Safe("Theirs", "QMKAAAAA.DAT")}, kDay);
  // The file name is the key, so two new names for one file are a conflict, and both entries then
  // point to the same file.
  EXPECT_EQ(
      Shown(both.list),
      (std::vector<std::string>{"Theirs/QMKAAAAA.DAT", "Mine (conflict 2026-12-16)/QMKAAAAA.DAT"}));
}

TEST(MergeTest, TheSentenceSaysWhatCameIn) {
  // An outcome with nothing in it gives an empty text, so there is no notice to show.
  EXPECT_EQ(DescribeMerge("QMKABCDE.DAT", {}, "account"), "");
  TMergeOutcome one;
  one.added = 1;
  EXPECT_EQ(DescribeMerge("QMKABCDE.DAT", one, "account"),
            "QMKABCDE.DAT had changed on disk: 1 account added elsewhere was kept.");
  TMergeOutcome several;
  // Parts with a zero count are left out, and the last part is joined with "and". Noun and verb
  // follow each count: "2 accounts ... were" but "1 account ... was".
  several.added = 2;
  several.removed = 1;
  several.renamed = {kConflictA};
  EXPECT_EQ(DescribeMerge("QMKABCDE.DAT", several, "account"),
            "QMKABCDE.DAT had changed on disk: 2 accounts added elsewhere were kept, 1 account "
            "removed elsewhere was removed here too and 1 account changed on both sides was kept "
            "twice, ours as \"A (conflict 2026-12-16)\".");
}

}  // namespace
