// Writes of the data folder over a file that another machine's version replaced since it
// was read or written: what came from elsewhere is merged in and told, what cannot be read
// is left alone, and a file whose stamp shows no change is written without a look at its
// bytes.

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "state/CheckedWrite.h"
#include "state/DataFolder.h"
#include "state/SecretWipe.h"
#include "storage/QuillmarkFileAccessU.h"
#include "storage/ReplacingWrites.h"
#include "tests/state/AccountVersions.h"
#include "tests/support/Files.h"
#include "tests/support/Records.h"
#include "tests/support/Secrets.h"

namespace {

const std::string kToday = QDate::currentDate().toString(Qt::ISODate).toStdString();
const char* const kSafeFile = "QMKAAAAA.DAT";

class TChangedOnDiskTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
  std::string Name(const QString& name) const {
    return QFile::encodeName(Path(name)).toStdString();
  }
  // Another machine's version, as a file-sync tool brings it: a new file renamed over
  // the old one.
  void Elsewhere(const SAFEINFOARRAY& accounts) const {
    ASSERT_TRUE(WriteSafeFileResult(Name(kSafeFile), accounts, {}).ok);
  }
  SAFEINFOARRAY OnDisk() const {
    SAFEINFOARRAY accounts;
    EXPECT_TRUE(ReadSafeFileResult(Name(kSafeFile), accounts, false).Ok());
    return accounts;
  }
  // Reads the safe file through folder, as the window does when the safe is opened.
  static void Open(TDataFolder& folder) {
    SAFEINFOARRAY read;
    ASSERT_NE(folder.ReadAccounts(kSafeFile, read, false).outcome, TReadOutcome::Unreadable);
    WipeAccounts(read);
  }
  std::vector<TBackup> Backups() const { return ListBackups(dir_.path(), kSafeFile); }
  // Writes Mail/1 and Shop/1 through folder and finds them on disk as they are, with
  // nothing merged and nothing told.
  void ExpectWrittenAsItIs(TDataFolder& folder) const {
    const TAccountsWrite written =
        folder.WriteAccounts(kSafeFile, {Acc("Mail", "1"), Acc("Shop", "1")});
    ASSERT_TRUE(written.ok) << written.message;
    EXPECT_EQ(written.notice, "");
    EXPECT_FALSE(written.merged);
    EXPECT_SECRET_EQ(Shown(OnDisk()), (std::vector<std::string>{"Mail/1", "Shop/1"}));
  }

  QTemporaryDir dir_;
};

TEST_F(TChangedOnDiskTest, AVersionFromElsewhereIsMergedAndTold) {
  struct TCase {
    const char* what;
    SAFEINFOARRAY read, elsewhere, ours;
    std::vector<std::string> expected;
    std::string notice;  // after "QMKAAAAA.DAT had changed on disk: "
  };
  const std::string conflict = "Mail (conflict " + kToday + ")";
  const TCase cases[] = {
      {"an account added elsewhere is kept",
       {Acc("Mail", "1")},
       {Acc("Mail", "1"), Acc("Bank", "1")},
       {Acc("Mail", "1"), Acc("Shop", "1")},
       {"Mail/1", "Bank/1", "Shop/1"},
       "1 account added elsewhere was kept."},
      {"an account changed elsewhere is taken",
       {Acc("Mail", "1"), Acc("Bank", "1")},
       {Acc("Mail", "2"), Acc("Bank", "1")},
       {Acc("Mail", "1"), Acc("Bank", "1"), Acc("Shop", "1")},
       {"Mail/2", "Bank/1", "Shop/1"},
       "1 account changed elsewhere was taken."},
      {"an account removed elsewhere goes",
       {Acc("Mail", "1"), Acc("Bank", "1")},
       {Acc("Mail", "1")},
       {Acc("Mail", "1"), Acc("Bank", "1"), Acc("Shop", "1")},
       {"Mail/1", "Shop/1"},
       "1 account removed elsewhere was removed here too."},
      {"an account changed on both sides is kept twice",
       {Acc("Mail", "1")},
       {Acc("Mail", "2")},
       {Acc("Mail", "3")},
       {"Mail/2", conflict + "/3"},
       "1 account changed on both sides was kept twice, ours as \"" + conflict + "\"."},
      {"the same change on both sides has nothing to tell",
       {Acc("Mail", "1")},
       {Acc("Mail", "2")},
       {Acc("Mail", "2")},
       {"Mail/2"},
       ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Elsewhere(c.read);
    TDataFolder folder(dir_.path(), 10);
    Open(folder);
    Elsewhere(c.elsewhere);
    const QByteArray theirs = ReadFileBytes(Path(kSafeFile));

    const TAccountsWrite written = folder.WriteAccounts(kSafeFile, c.ours);
    ASSERT_TRUE(written.ok) << written.message;
    EXPECT_SECRET_EQ(Shown(OnDisk()), c.expected);
    if (c.notice.empty()) {
      EXPECT_EQ(written.notice, "");
      EXPECT_FALSE(written.merged);
      // The version from elsewhere is what was to be written: the file stays as it came.
      EXPECT_EQ(ReadFileBytes(Path(kSafeFile)), theirs);
    } else {
      EXPECT_EQ(written.notice, std::string(kSafeFile) + " had changed on disk: " + c.notice);
      ASSERT_TRUE(written.merged);
      EXPECT_SECRET_EQ(Shown(*written.merged), c.expected);
      // The version from elsewhere is the backup of the write that replaced it.
      ASSERT_FALSE(Backups().empty());
      EXPECT_EQ(ReadFileBytes(Backups().front().path), theirs);
    }

    // What was written is the version seen now: the next write finds nothing new.
    SAFEINFOARRAY next = written.merged ? *written.merged : c.ours;
    next.push_back(Acc("Next", "1"));
    const TAccountsWrite again = folder.WriteAccounts(kSafeFile, next);
    EXPECT_TRUE(again.ok && again.notice.empty() && !again.merged) << again.notice;
  }
}

TEST_F(TChangedOnDiskTest, ASafeMadeElsewhereStaysInTheDirectory) {
  const std::string directory = Name("QMKSAFES.DAT");
  const SAFEENTRY bank = MakeSafe("Bank", "Ann", "QMKAAAAA.DAT", "ONE");
  const SAFEENTRY shops = MakeSafe("Shops", "Bob", "QMKBBBBB.DAT", "TWO");
  const SAFEENTRY home = MakeSafe("Home", "Ann", "QMKCCCCC.DAT", "THREE");
  ASSERT_TRUE(WriteSafesFileResult(directory, {bank}, {}).ok);
  TDataFolder folder(dir_.path(), 10);
  QUILLMARKSARRAY read;
  ASSERT_TRUE(folder.ReadSafes(read).Ok());
  ASSERT_TRUE(WriteSafesFileResult(directory, {bank, shops}, {}).ok);

  const TSafesWrite written = folder.WriteSafes({bank, home});
  ASSERT_TRUE(written.ok) << written.message;
  EXPECT_EQ(written.notice, "QMKSAFES.DAT had changed on disk: 1 safe added elsewhere was kept.");
  QUILLMARKSARRAY onDisk;
  ASSERT_TRUE(ReadSafesFileResult(directory, onDisk).Ok());
  const std::vector<std::string> expected = {"QMKAAAAA.DAT", "QMKBBBBB.DAT", "QMKCCCCC.DAT"};
  EXPECT_EQ(ShownSafes(onDisk), expected);
  ASSERT_TRUE(written.merged);
  EXPECT_EQ(ShownSafes(*written.merged), expected);
}

// A version from elsewhere that cannot be read (another passphrase, damaged) would be lost
// by any write: none goes over it, this one or a later one.
TEST_F(TChangedOnDiskTest, AChangedFileThatCannotBeReadIsNeverWrittenOver) {
  struct TCase {
    const char* what;
    std::function<void()> elsewhere;
  };
  const TCase cases[] = {
      {"written under another passphrase",
       [this] {
         ASSERT_TRUE(EncryptToFileResult("     140\r\nBank~ann~1~~16~12~2026~~\r\n",
                                         Name(kSafeFile), "another passphrase", {})
                         .ok);
       }},
      {"with a damaged line",
       [this] {
         ASSERT_TRUE(EncryptToFileResult("     140\r\nBank~ann~1~~16~12~2026~~\r\nBroken~\r\n",
                                         Name(kSafeFile), ContainerPassphrase(), {})
                         .ok);
       }},
      {"not a container", [this] { WriteFileBytes(Path(kSafeFile), QByteArray(40, 'x')); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Elsewhere({Acc("Mail", "1")});
    TDataFolder folder(dir_.path(), 10);
    Open(folder);
    c.elsewhere();
    const QByteArray theirs = ReadFileBytes(Path(kSafeFile));
    const std::size_t backups = Backups().size();

    const TAccountsWrite first =
        folder.WriteAccounts(kSafeFile, {Acc("Mail", "1"), Acc("Shop", "1")});
    EXPECT_FALSE(first.ok);
    EXPECT_NE(first.message.find("QMKAAAAA.DAT had changed on disk and cannot be read now"),
              std::string::npos)
        << first.message;
    const TAccountsWrite later = folder.WriteAccounts(kSafeFile, {Acc("Mail", "1")});
    EXPECT_FALSE(later.ok);
    EXPECT_NE(later.message.find("changed on disk and could not be read then"), std::string::npos)
        << later.message;
    EXPECT_TRUE(folder.Protection().IsSafeFileProtected(kSafeFile));
    EXPECT_EQ(ReadFileBytes(Path(kSafeFile)), theirs);
    EXPECT_EQ(Backups().size(), backups);
  }
}

// The stamp is the whole check while it shows no change: the bytes are neither read nor
// hashed. The same bytes under a new stamp are the same version.
TEST_F(TChangedOnDiskTest, TheBytesAreLookedAtOnlyWhenTheStampChanged) {
  struct TCase {
    const char* what;
    SAFEINFOARRAY inPlace;  // what is written into the file itself, its inode kept
    bool keepTime;          // its modification time set back as it was
  };
  const TCase cases[] = {
      {"other bytes under the same stamp go unseen", {Acc("Mail", "2")}, true},
      {"the same bytes under a new time are no change", {Acc("Mail", "1")}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Elsewhere({Acc("Mail", "1")});
    TDataFolder folder(dir_.path(), 10);
    Open(folder);
    struct stat before {};
    ASSERT_EQ(stat(Name(kSafeFile).c_str(), &before), 0);
    const std::string other = Name("other.DAT");
    ASSERT_TRUE(WriteSafeFileResult(other, c.inPlace, {}).ok);
    QFile file(Path(kSafeFile));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray bytes = ReadFileBytes(QString::fromStdString(other));
    ASSERT_EQ(bytes.size(), before.st_size);
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    const timespec later = {before.st_mtim.tv_sec + 5, before.st_mtim.tv_nsec};
    const timespec times[2] = {{0, UTIME_OMIT}, c.keepTime ? before.st_mtim : later};
    ASSERT_EQ(utimensat(AT_FDCWD, Name(kSafeFile).c_str(), times, 0), 0);

    ASSERT_NO_FATAL_FAILURE(ExpectWrittenAsItIs(folder));
  }
}

// A file gone from the disk is written again with the list in memory, which holds every
// change made here: taken as removed elsewhere, the accounts it held would be lost.
TEST_F(TChangedOnDiskTest, AFileGoneFromTheDiskIsWrittenAgain) {
  Elsewhere({Acc("Mail", "1")});
  TDataFolder folder(dir_.path(), 10);
  Open(folder);
  ASSERT_TRUE(QFile::remove(Path(kSafeFile)));

  ASSERT_NO_FATAL_FAILURE(ExpectWrittenAsItIs(folder));
}

// A new safe's file is written without a look, unless a file of its name was made
// elsewhere meanwhile: then the two are merged without a base.
TEST_F(TChangedOnDiskTest, AFileMadeElsewhereBeforeTheFirstWriteIsMergedWithoutABase) {
  struct TCase {
    const char* what;
    bool readFirst;  // read while it was missing, as when the new safe was opened
  };
  for (const TCase& c : {TCase{"never read", false}, TCase{"read while missing", true}}) {
    SCOPED_TRACE(c.what);
    QFile::remove(Path(kSafeFile));
    TDataFolder folder(dir_.path(), 10);
    if (c.readFirst) Open(folder);
    Elsewhere({Acc("Bank", "1"), Acc("Mail", "2")});

    const TAccountsWrite written = folder.WriteAccounts(kSafeFile, {Acc("Mail", "1")});
    ASSERT_TRUE(written.ok) << written.message;
    EXPECT_EQ(written.notice,
              "QMKAAAAA.DAT had changed on disk: 1 account added elsewhere was kept and 1 "
              "account changed on both sides was kept twice, one as \"Mail (conflict " +
                  kToday + ")\".");
    // The same date on both: the version in memory keeps its name.
    EXPECT_SECRET_EQ(Shown(OnDisk()), (std::vector<std::string>{
                                          "Bank/1", "Mail/1", "Mail (conflict " + kToday + ")/2"}));
  }
}

// A version that comes between the look before the write and the replacement is caught
// at the replacement: the write starts over and merges it.
TEST_F(TChangedOnDiskTest, AVersionArrivingDuringTheWriteIsMergedToo) {
  Elsewhere({Acc("Mail", "1")});
  const std::optional<TFileFingerprint> seen = FingerprintOf(Path(kSafeFile));
  ASSERT_TRUE(seen);
  int replacements = 0;
  TCheckedWrite<TAccountsFile> write(kSafeFile, Name(kSafeFile), &*seen,
                                     [this, &replacements](const std::string&) {
                                       if (++replacements == 1)
                                         Elsewhere({Acc("Mail", "1"), Acc("Bank", "1")});
                                     });
  const TAccountsWrite written = write.Run({Acc("Mail", "1"), Acc("Shop", "1")});
  ASSERT_TRUE(written.ok) << written.message;
  EXPECT_EQ(replacements, 2);
  EXPECT_EQ(written.notice,
            "QMKAAAAA.DAT had changed on disk: 1 account added elsewhere was kept.");
  EXPECT_SECRET_EQ(Shown(OnDisk()), (std::vector<std::string>{"Mail/1", "Bank/1", "Shop/1"}));
  ASSERT_TRUE(write.Written());
  EXPECT_EQ(write.Written()->Stamp(), StampOf(Path(kSafeFile)));
}

}  // namespace
