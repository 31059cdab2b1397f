// backups and restore, and the refusals of the writing commands while the folder is in use.

#include <QDir>
#include <QFile>

#include "CliTestSupport.h"
#include "state/Backups.h"
#include "state/DataFolderLock.h"

namespace {

class BackupTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    MakeStandardFolder();
    // Two later versions of the directory, each replacing one kept as a backup.
    InstallBackups(10);
    WriteSafesFile(DataPath("QMKSAFES.DAT"),
                   {MakeSafe("Second", "A", "QMKAAAAA.DAT", "P", 1, 1, 2021)});
    WriteSafesFile(DataPath("QMKSAFES.DAT"),
                   {MakeSafe("Third", "A", "QMKAAAAA.DAT", "P", 1, 1, 2021)});
    RemoveBackups();
  }

  std::string FirstSafeName() const {
    QUILLMARKSARRAY safes;
    ReadSafesFileResult(DataPath("QMKSAFES.DAT"), safes);
    if (safes.empty()) return {};
    std::string name(safes[0].SafeName.view());
    return name.substr(0, name.find_last_not_of(' ') + 1);
  }
};

TEST_F(BackupTest, BackupsAreListedNewestFirstAndOneIsRestoredKeepingTheCurrentVersion) {
  const std::vector<TBackup> kept = ListBackups(data_, "QMKSAFES.DAT");
  ASSERT_EQ(kept.size(), 2u);
  const TCliResult listed = Run({"backups"});
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_EQ(listed.out, "backups/" + kept[0].name.toStdString() + "\nbackups/" +
                            kept[1].name.toStdString() + "\n");
  EXPECT_EQ(Run({"backups", "QMKAAAAA.DAT"}).out, "");

  // The oldest, by the name backups printed; then back to the newest by its bare name.
  const TCliResult restored = Run({"restore", "backups/" + kept[1].name});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(FirstSafeName(), "Personal");
  EXPECT_EQ(ListBackups(data_, "QMKSAFES.DAT").size(), 3u);
  const TBackup third = ListBackups(data_, "QMKSAFES.DAT")[0];
  ASSERT_EQ(Run({"restore", third.name}).exitCode, 0);
  EXPECT_EQ(FirstSafeName(), "Third");
}

TEST_F(BackupTest, PathsAreTakenFromTheCurrentFolderAndListedNamesAsListed) {
  // The program starts in the folder that holds the data folder, "data".
  const QString newest = ListBackups(data_, "QMKSAFES.DAT")[0].name;
  struct TCase {
    const char* name;
    QString given;
    bool found;
  };
  const std::vector<TCase> cases = {
      {"relative to the current folder", "data/backups/" + newest, true},
      {"through the current folder", "./data/../data/backups/" + newest, true},
      {"absolute", data_ + "/backups/" + newest, true},
      {"as backups lists it", "backups/" + newest, true},
      {"by its bare name", newest, true},
      {"relative to the data folder", "../data/backups/" + newest, false},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    WriteSafesFile(DataPath("QMKSAFES.DAT"),
                   {MakeSafe("Current", "A", "QMKAAAAA.DAT", "P", 1, 1, 2021)});
    const TCliResult result = Run({"restore", test.given});
    EXPECT_EQ(result.exitCode, test.found ? 0 : 1) << result.err;
    EXPECT_EQ(FirstSafeName(), test.found ? "Second" : "Current");
    if (!test.found) {
      EXPECT_NE(result.err.find("No backup"), std::string::npos) << result.err;
    }
  }
  const std::string listed = Run({"backups", "QMKSAFES.DAT"}).out;
  EXPECT_NE(listed, "");
  EXPECT_EQ(Run({"backups", "data/QMKSAFES.DAT"}).out, listed);
  const TCliResult elsewhere = Run({"backups", "home/QMKSAFES.DAT"});
  EXPECT_EQ(elsewhere.exitCode, 1);
  EXPECT_NE(elsewhere.err.find("not in the data folder"), std::string::npos) << elsewhere.err;
}

TEST_F(BackupTest, RestoreIsRefusedWhenNothingMayBeWritten) {
  const QString newest = ListBackups(data_, "QMKSAFES.DAT")[0].name;
  struct TCase {
    const char* name;
    QString backup;
    bool currentUnreadable;
    const char* message;
  };
  const std::vector<TCase> cases = {
      {"no such backup", "QMKSAFES.DAT.20000101-000000", false, "No backup"},
      {"a path outside the backups folder", "../data/" + newest, false, "No backup"},
      {"the current file cannot be read", newest, true, "never overwritten"},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    if (test.currentUnreadable) {
      EncryptToFile("x\r\n", DataPath("QMKSAFES.DAT"), "another passphrase");
    }
    const std::string before = ReadFileBytes(DataPath("QMKSAFES.DAT"));
    const TCliResult result = Run({"restore", test.backup});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(test.message), std::string::npos) << result.err;
    EXPECT_EQ(ReadFileBytes(DataPath("QMKSAFES.DAT")), before);
  }
}

TEST_F(BackupTest, WritingCommandsAreRefusedWhileTheFolderIsInUse) {
  TDataFolderLock gui(data_);
  ASSERT_TRUE(gui.TryLock());
  const std::string before = ReadFileBytes(DataPath("QMKSAFES.DAT"));
  const std::string newest = ListBackups(data_, "QMKSAFES.DAT")[0].name.toStdString();
  for (const QStringList& command :
       {QStringList{"restore", QString::fromStdString(newest)}, QStringList{"rekey"}}) {
    SCOPED_TRACE(command.join(' ').toStdString());
    const TCliResult result = Run(command, "new passphrase\nnew passphrase\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("is in use by"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFileBytes(DataPath("QMKSAFES.DAT")), before);
  }
}

}  // namespace
