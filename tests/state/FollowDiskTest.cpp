// The data folder following the disk: another version of a data file is read and merged
// with the list in memory, written only when that list held something the disk did not;
// the version last read or written here, a file gone and one that cannot be read are
// each left alone.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "state/DataFolder.h"
#include "state/SecretWipe.h"
#include "storage/QuillmarkFileAccessU.h"
#include "tests/state/AccountVersions.h"
#include "tests/support/Files.h"
#include "tests/support/Records.h"

namespace {

const char* const kSafeFile = "QMKAAAAA.DAT";

class TFollowDiskTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  QString Path(const char* name) const { return QDir(dir_.path()).filePath(QLatin1String(name)); }
  std::string Name(const char* name) const { return QFile::encodeName(Path(name)).toStdString(); }
  // Another machine's version, as a file-sync tool brings it: a new file renamed over the
  // old one.
  void Elsewhere(const SAFEINFOARRAY& accounts) const {
    ASSERT_TRUE(WriteSafeFileResult(Name(kSafeFile), accounts).ok);
  }
  std::vector<std::string> OnDisk() const {
    SAFEINFOARRAY accounts;
    if (!ReadSafeFileResult(Name(kSafeFile), accounts, false).Ok()) return {"(not read)"};
    return Shown(accounts);
  }

  QTemporaryDir dir_;
};

TEST_F(TFollowDiskTest, AnotherVersionOfASafeFileIsTakenIn) {
  using Names = std::vector<std::string>;
  struct TCase {
    const char* what;
    SAFEINFOARRAY opened;  // on disk when the safe is opened; empty: no file
    // What happens here (to the list in memory, or through the folder) and elsewhere
    // before the disk is followed.
    std::function<void(TDataFolder&, SAFEINFOARRAY& ours)> meanwhile;
    bool sort;
    TFollowOutcome outcome;
    Names list;    // what the list in memory holds then
    bool written;  // whether the merge was written
    std::string notice;
  };
  const Names unchanged = {"Mail/1", "Bank/1"};
  const TCase cases[] = {
      {"nothing happened",
       {Acc("Mail", "1"), Acc("Bank", "1")},
       [](TDataFolder&, SAFEINFOARRAY&) {},
       false,
       TFollowOutcome::Same,
       unchanged,
       false,
       ""},
      {"written here",
       {Acc("Mail", "1"), Acc("Bank", "1")},
       [](TDataFolder& folder, SAFEINFOARRAY& ours) {
         ours.push_back(Acc("Shop", "1"));
         ASSERT_TRUE(folder.WriteAccounts(kSafeFile, ours).ok);
       },
       false,
       TFollowOutcome::Same,
       {"Mail/1", "Bank/1", "Shop/1"},
       false,
       ""},
      {"added elsewhere, in another order",
       {Acc("Mail", "1"), Acc("Bank", "1")},
       [this](TDataFolder&, SAFEINFOARRAY&) {
         Elsewhere({Acc("Bank", "1"), Acc("Mail", "1"), Acc("Shop", "1")});
       },
       false,
       TFollowOutcome::Taken,
       {"Bank/1", "Mail/1", "Shop/1"},
       false,
       "QMKAAAAA.DAT had changed on disk: 1 account added elsewhere was kept."},
      {"changed elsewhere, read sorted",
       {Acc("Mail", "1"), Acc("Bank", "1")},
       [this](TDataFolder&, SAFEINFOARRAY&) {
         Elsewhere({Acc("Mail", "2"), Acc("Bank", "1")});
       },
       true,
       TFollowOutcome::Taken,
       {"Bank/1", "Mail/2"},
       false,
       "QMKAAAAA.DAT had changed on disk: 1 account changed elsewhere was taken."},
      {"a change here not yet written, and one elsewhere",
       {Acc("Mail", "1"), Acc("Bank", "1")},
       [this](TDataFolder&, SAFEINFOARRAY& ours) {
         ours.push_back(Acc("Shop", "1"));
         Elsewhere({Acc("Mail", "1")});
       },
       false,
       TFollowOutcome::Taken,
       {"Mail/1", "Shop/1"},
       true,
       "QMKAAAAA.DAT had changed on disk: 1 account removed elsewhere was removed here too."},
      {"gone from the disk",
       {Acc("Mail", "1"), Acc("Bank", "1")},
       [this](TDataFolder&, SAFEINFOARRAY&) { QFile::remove(Path(kSafeFile)); },
       false,
       TFollowOutcome::Same,
       unchanged,
       false,
       ""},
      {"made elsewhere while there was none",
       {},
       [this](TDataFolder&, SAFEINFOARRAY&) { Elsewhere({Acc("Mail", "1")}); },
       false,
       TFollowOutcome::Taken,
       {"Mail/1"},
       false,
       "QMKAAAAA.DAT had changed on disk: 1 account added elsewhere was kept."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(Path(kSafeFile));
    if (!c.opened.empty()) Elsewhere(c.opened);
    TDataFolder folder(dir_.path(), 0);
    SAFEINFOARRAY ours;
    ASSERT_FALSE(folder.ReadAccounts(kSafeFile, ours, false).LostSomething());
    c.meanwhile(folder, ours);
    const Names onDiskBefore = OnDisk();
    const std::string stampBefore = FileStamp(Path(kSafeFile));

    const TFollowResult followed = folder.FollowAccounts(kSafeFile, ours, c.sort);
    EXPECT_EQ(followed.outcome, c.outcome);
    EXPECT_EQ(Shown(ours), c.list);
    EXPECT_EQ(followed.notice, c.notice);
    ASSERT_EQ(followed.written.has_value(), c.written);
    if (c.written) {
      EXPECT_TRUE(followed.written->ok) << followed.written->message;
      EXPECT_EQ(OnDisk(), c.list);
    } else {
      // Taken in, not written: the file stays as it came.
      EXPECT_EQ(FileStamp(Path(kSafeFile)), stampBefore);
      EXPECT_EQ(OnDisk(), onDiskBefore);
    }
    // What was taken in is the version seen now: following again finds nothing new.
    EXPECT_EQ(folder.FollowAccounts(kSafeFile, ours, c.sort).outcome, TFollowOutcome::Same);
    WipeAccounts(ours);
  }
}

TEST_F(TFollowDiskTest, AVersionThatCannotBeReadIsProtectedAndLeftAlone) {
  Elsewhere({Acc("Mail", "1")});
  TDataFolder folder(dir_.path(), 0);
  SAFEINFOARRAY ours;
  ASSERT_TRUE(folder.ReadAccounts(kSafeFile, ours, false).Ok());
  ASSERT_TRUE(EncryptToFileResult("     140\r\nBank~ann~1~~16~12~2026~~\r\n", Name(kSafeFile),
                                  "another passphrase")
                  .ok);
  const QByteArray unreadable = ReadFileBytes(Path(kSafeFile));

  const TFollowResult followed = folder.FollowAccounts(kSafeFile, ours, false);
  EXPECT_EQ(followed.outcome, TFollowOutcome::Unreadable);
  EXPECT_NE(followed.notice.find("QMKAAAAA.DAT changed on disk and could not be read then"),
            std::string::npos)
      << followed.notice;
  EXPECT_EQ(Shown(ours), std::vector<std::string>{"Mail/1"});
  EXPECT_TRUE(folder.Protection().IsSafeFileProtected(kSafeFile));

  // Left alone from then on: not followed again, not written.
  EXPECT_EQ(folder.FollowAccounts(kSafeFile, ours, false).outcome, TFollowOutcome::Same);
  ours.push_back(Acc("Shop", "1"));
  EXPECT_FALSE(folder.WriteAccounts(kSafeFile, ours).ok);
  EXPECT_EQ(ReadFileBytes(Path(kSafeFile)), unreadable);
  WipeAccounts(ours);
}

TEST_F(TFollowDiskTest, AnotherVersionOfTheDirectoryIsTakenIn) {
  const std::string directory = Name("QMKSAFES.DAT");
  const SAFEENTRY bank = MakeSafe("Bank", "Ann", "QMKAAAAA.DAT", "ONE");
  const SAFEENTRY shops = MakeSafe("Shops", "Bob", "QMKBBBBB.DAT", "TWO");
  ASSERT_TRUE(WriteSafesFileResult(directory, {bank}).ok);
  TDataFolder folder(dir_.path(), 0);
  QUILLMARKSARRAY ours;
  ASSERT_TRUE(folder.ReadSafes(ours).Ok());
  EXPECT_EQ(folder.FollowSafes(ours).outcome, TFollowOutcome::Same);

  ASSERT_TRUE(WriteSafesFileResult(directory, {shops, bank}).ok);
  const TFollowResult followed = folder.FollowSafes(ours);
  EXPECT_EQ(followed.outcome, TFollowOutcome::Taken);
  EXPECT_EQ(followed.notice, "QMKSAFES.DAT had changed on disk: 1 safe added elsewhere was kept.");
  EXPECT_FALSE(followed.written);
  EXPECT_EQ(ShownSafes(ours), (std::vector<std::string>{"QMKBBBBB.DAT", "QMKAAAAA.DAT"}));
  EXPECT_EQ(folder.FollowSafes(ours).outcome, TFollowOutcome::Same);
}

}  // namespace
