// backups and restore, and the refusals of the writing commands while the folder is in use.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <map>
#include <sstream>

#include "CliTestSupport.h"
#include "state/Backups.h"
#include "state/DataFolder.h"
#include "state/DataFolderLock.h"

namespace {

class BackupTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    MakeStandardFolder();
    // Two later versions of the directory, each replacing one kept as a backup.
    TDataFolder folder(data_, 10);
    QUILLMARKSARRAY read;
    ASSERT_TRUE(folder.ReadSafes(read).Ok());
    ASSERT_TRUE(folder.WriteSafes({MakeSafe("Second", "A", "QMKAAAAA.DAT", "P", 1, 1, 2021)}).ok);
    ASSERT_TRUE(folder.WriteSafes({MakeSafe("Third", "A", "QMKAAAAA.DAT", "P", 1, 1, 2021)}).ok);
  }

  // quillmark-cli --data <the data folder> args... with the local time of zone.
  TCliResult RunInZone(const char* zone, const QStringList& args,
                       const std::string& input = {}) const {
    QProcessEnvironment env = CliEnvironment(home_);
    env.insert("TZ", zone);
    return RunPlain(QStringList{"--data", data_} + args, env, input);
  }

  // A CSV file of one account to import, a new one for each number: an account already
  // there is not imported again.
  QString Rows(int number = 0) const {
    const QString file = root_.filePath("rows.csv");
    WriteFileBytes(file,
                   "Title,Username,Password\nShop" + QByteArray::number(number) + ",ann,pw\n");
    return file;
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
  EXPECT_EQ(listed.out, "backups/" + kept[0].name.toStdString() +
                            "\tthe directory of safes\nbackups/" + kept[1].name.toStdString() +
                            "\tthe directory of safes\n");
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

TEST_F(BackupTest, EachBackupIsListedWithWhoseItIs) {
  {
    TDataFolder folder(data_, 10);
    const SAFEINFOARRAY one = {MakeAccount("A", "", "p", "", 1, 1, 2021, "")};
    ASSERT_TRUE(folder.WriteAccounts("QMKAAAAA.DAT", one).ok);  // the safe Third's
    ASSERT_TRUE(folder.WriteAccounts("QMKZZZZZ.DAT", one).ok);  // no safe's
    ASSERT_TRUE(folder.WriteAccounts("QMKZZZZZ.DAT", {}).ok);
  }
  const auto whose = [](const std::string& listing) {
    std::map<std::string, std::string> owners;  // data file -> what is told beside
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t tab = line.find('\t');
      owners[line.substr(8, 12)] = tab == std::string::npos ? "" : line.substr(tab + 1);
    }
    return owners;
  };
  const TCliResult listed = Run({"backups"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_EQ(whose(listed.out),
            (std::map<std::string, std::string>{{"QMKSAFES.DAT", "the directory of safes"},
                                                {"QMKAAAAA.DAT", "safe Third"},
                                                {"QMKZZZZZ.DAT", "no safe lists this file"}}))
      << listed.out;
  // A directory that does not decrypt: the backups, which may mend it, are listed still.
  EncryptToFile("x\r\n", DataPath("QMKSAFES.DAT"), "another passphrase");
  const TCliResult unknown = Run({"backups"});
  ASSERT_EQ(unknown.exitCode, 0) << unknown.err;
  EXPECT_EQ(whose(unknown.out),
            (std::map<std::string, std::string>{{"QMKSAFES.DAT", "the directory of safes"},
                                                {"QMKAAAAA.DAT", "safe unknown"},
                                                {"QMKZZZZZ.DAT", "safe unknown"}}))
      << unknown.out;
  EXPECT_NE(unknown.err.find("Warning: Cannot read QMKSAFES.DAT"), std::string::npos)
      << unknown.err;
  EXPECT_NE(unknown.err.find("QUILLMARK_PASSPHRASE"), std::string::npos) << unknown.err;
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

// Ten imports at the local time of Kiritimati, then one and a restore at New York's, 19
// hours earlier: each keeps the version it replaced, and the oldest are the ones pruned.
TEST_F(BackupTest, AfterTheClockWentBackEachWriteKeepsWhatItReplaced) {
  std::vector<std::string> versions;  // of the safe's file, oldest first
  for (int i = 0; i < 11; ++i) {
    versions.push_back(ReadFileBytes(DataPath("QMKAAAAA.DAT")));
    const TCliResult imported = RunInZone(i < 10 ? "Pacific/Kiritimati" : "America/New_York",
                                          {"import", "Third", Rows(i)}, "P\n");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
  }
  const std::vector<TBackup> kept = ListBackups(data_, "QMKAAAAA.DAT");
  ASSERT_EQ(kept.size(), 10u);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_TRUE(ReadFileBytes(kept[i].path.toStdString()) == versions[10 - i])
        << kept[i].name.toStdString() << " is not version " << 10 - i;
  }
  const TCliResult listed = RunInZone("America/New_York", {"backups", "QMKAAAAA.DAT"});
  EXPECT_EQ(listed.out.substr(0, listed.out.find('\t')), "backups/" + kept[0].name.toStdString());

  const std::string current = ReadFileBytes(DataPath("QMKAAAAA.DAT"));
  const TCliResult restored = RunInZone("America/New_York", {"restore", "backups/" + kept[4].name});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  const std::string said = "The version it replaced is kept as backups/";
  const std::size_t at = restored.err.find(said);
  ASSERT_NE(at, std::string::npos) << restored.err;
  const std::string name =
      restored.err.substr(at + said.size(), restored.err.find(".\n") - at - said.size());
  EXPECT_TRUE(ReadFileBytes(DataPath("backups/" + name)) == current) << name;
  EXPECT_EQ(ListBackups(data_, "QMKAAAAA.DAT")[0].name.toStdString(), name);
  EXPECT_TRUE(ReadFileBytes(DataPath("QMKAAAAA.DAT")) == versions[6]);
}

// A "backups" that is a link or a file stops the import with the reason, and nothing is
// written; a folder open to everyone is made private.
TEST_F(BackupTest, AnImportTakesTheBackupsFolderOnlyAsAPrivateFolder) {
  struct TCase {
    const char* name;
    std::function<void(const QString& backups, const QString& elsewhere)> arrange;
    const char* reason;  // nullptr: the import goes on
  };
  const std::vector<TCase> cases = {
      {"a link to a folder another user may write",
       [](const QString& backups, const QString& elsewhere) {
         ASSERT_TRUE(QDir().mkpath(elsewhere));
         chmod(QFile::encodeName(elsewhere).constData(), 01777);
         ASSERT_TRUE(QFile::link(elsewhere, backups));
       },
       " is a symbolic link"},
      {"a regular file",
       [](const QString& backups, const QString&) { WriteFileBytes(backups, QByteArray("x")); },
       " is not a folder"},
      {"a folder anyone may write",
       [](const QString& backups, const QString&) {
         ASSERT_TRUE(QDir().mkpath(backups));
         chmod(QFile::encodeName(backups).constData(), 0777);
       },
       nullptr},
  };
  const QString rows = Rows();
  const QString backups = QString::fromStdString(DataPath("backups"));
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    const QString elsewhere = root_.filePath(QStringLiteral("shared-%1").arg(&test - cases.data()));
    QFile::remove(backups);
    QDir(backups).removeRecursively();
    test.arrange(backups, elsewhere);
    const std::string before = ReadFileBytes(DataPath("QMKAAAAA.DAT"));
    const TCliResult imported = Run({"import", "Third", rows}, "P\n");
    if (test.reason == nullptr) {
      EXPECT_EQ(imported.exitCode, 0) << imported.err;
      struct stat info {};
      ASSERT_EQ(stat(QFile::encodeName(backups).constData(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, 0700u);
      EXPECT_EQ(ListBackups(data_, "QMKAAAAA.DAT").size(), 1u);
      continue;
    }
    EXPECT_EQ(imported.exitCode, 1);
    const std::string start =
        "quillmark-cli: No backup of QMKAAAAA.DAT could be kept: " + backups.toStdString() +
        test.reason;
    EXPECT_EQ(imported.err.rfind(start, 0), 0u) << imported.err;
    const std::string end = ". Nothing was imported.\n";
    EXPECT_TRUE(imported.err.size() > end.size() &&
                imported.err.compare(imported.err.size() - end.size(), end.size(), end) == 0)
        << imported.err;
    EXPECT_TRUE(ReadFileBytes(DataPath("QMKAAAAA.DAT")) == before);
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
  }
}

}  // namespace
