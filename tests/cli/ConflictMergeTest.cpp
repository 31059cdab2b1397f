// The conflict copies that file-sync tools leave, under the names each tool gives them:
// check lists them with the file each is a version of, merge merges them into it and keeps
// them among the backups, and a copy that cannot be read is left as it is.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "CliTestSupport.h"
#include "state/Backups.h"

namespace {

const std::string kSyncthing = "QMKAAAAA.sync-conflict-20261216-101010-7Q3XK2M.DAT";
const std::string kNextcloud = "QMKCCCCC (conflicted copy 2026-12-16 101010).DAT";
const std::string kDropbox = "QMKSAFES (Ann's conflicted copy 2026-12-16).DAT";
const std::string kToday = QDate::currentDate().toString(Qt::ISODate).toStdString();

std::vector<std::string> Names(const SAFEINFOARRAY& accounts) {
  std::vector<std::string> names;
  for (const SAFEINFO& account : accounts) names.push_back(account.Account);
  return names;
}

std::vector<std::string> SafeNames(const QUILLMARKSARRAY& safes) {
  std::vector<std::string> names;
  for (const SAFEENTRY& safe : safes) {
    const std::string name = safe.SafeName.str();
    names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
  }
  return names;
}

class ConflictMergeTest : public TCliTest {
 protected:
  // Another machine's versions, each kept beside its file by its tool: Personal with Mail
  // changed and Shop added, Home (no file here) with Garden, the directory with Travel.
  void MakeCopies() {
    MakeStandardFolder();
    SAFEINFOARRAY personal = PersonalAccounts();
    personal[0].Password = "changed";
    personal[0].Year = 2026;
    personal.push_back(MakeAccount("Shop", "alice", "sh0p", "", 16, 12, 2026, ""));
    WriteSafeFile(DataPath(kSyncthing), personal);
    WriteSafeFile(DataPath(kNextcloud), {MakeAccount("Garden", "bob", "g", "", 1, 1, 2026, "")});
    QUILLMARKSARRAY safes = ReadSafes();
    safes.push_back(MakeSafe("Travel", "Alice", "QMKEEEEE.DAT", "TRIP", 16, 12, 2026));
    WriteSafesFile(DataPath(kDropbox), safes);
  }

  bool InDataFolder(const std::string& name) const {
    return QFileInfo::exists(QString::fromStdString(DataPath(name)));
  }
  // "backups/NAME" of the newest backup of a data file.
  std::string NewestBackup(const char* dataFile) const {
    const std::vector<TBackup> backups = ListBackups(data_, dataFile);
    return backups.empty() ? std::string() : "backups/" + backups.front().name.toStdString();
  }
};

TEST_F(ConflictMergeTest, CheckListsEachCopyWithTheFileItIsAVersionOf) {
  MakeCopies();
  const TCliResult result = Run({"check"});
  EXPECT_EQ(result.exitCode, 1);
  for (const std::string& expected :
       {"Problem: " + kSyncthing +
            ": a conflict copy of QMKAAAAA.DAT (safe Personal) left by Syncthing, 4 accounts; "
            "'quillmark-cli merge' merges it into its file\n",
        "Problem: " + kNextcloud +
            ": a conflict copy of QMKCCCCC.DAT (safe Home) left by Nextcloud, 1 account; "
            "'quillmark-cli merge' merges it into its file\n",
        "Problem: " + kDropbox +
            ": a conflict copy of QMKSAFES.DAT (the directory of safes) left by Dropbox, 5 "
            "safes; 'quillmark-cli merge' merges it into its file\n",
        std::string("3 problems found.\n")}) {
    EXPECT_NE(result.out.find(expected), std::string::npos) << expected << "\n" << result.out;
  }
}

TEST_F(ConflictMergeTest, MergeTakesEveryCopyInAndKeepsItAmongTheBackups) {
  MakeCopies();
  const QByteArray copyBytes = ReadFileBytes(QString::fromStdString(DataPath(kSyncthing)));
  const TCliResult result = Run({"merge"});
  ASSERT_EQ(result.exitCode, 0) << result.err;

  // Mail is in both with other contents: the newer (the copy's) keeps its name.
  EXPECT_EQ(Names(ReadAccounts(DataPath("QMKAAAAA.DAT"))),
            (std::vector<std::string>{"Mail", "Mail (conflict " + kToday + ")", "Bank", "Caf\xE9",
                                      "Shop"}));
  EXPECT_EQ(ReadAccounts(DataPath("QMKAAAAA.DAT"))[0].Password, "changed");
  EXPECT_EQ(Names(ReadAccounts(DataPath("QMKCCCCC.DAT"))), std::vector<std::string>{"Garden"});
  EXPECT_EQ(SafeNames(ReadSafes()),
            (std::vector<std::string>{"Personal", "Work", "Home", "HOME", "Travel"}));

  const std::string err = result.err;
  for (const std::string& expected :
       {kSyncthing +
            " was merged into QMKAAAAA.DAT: 1 account added elsewhere was kept and 1 "
            "account changed on both sides was kept twice, one as \"Mail (conflict " +
            kToday + ")\"; the copy is kept as " + NewestBackup("QMKAAAAA.DAT") + ".\n",
        kNextcloud +
            " was merged into QMKCCCCC.DAT: 1 account added elsewhere was kept; the "
            "copy is kept as " +
            NewestBackup("QMKCCCCC.DAT") + ".\n",
        kDropbox +
            " was merged into QMKSAFES.DAT: 1 safe added elsewhere was kept; the copy "
            "is kept as " +
            NewestBackup("QMKSAFES.DAT") + ".\n"}) {
    EXPECT_NE(err.find(expected), std::string::npos) << expected << "\n" << err;
  }
  for (const std::string& copy : {kSyncthing, kNextcloud, kDropbox}) {
    EXPECT_FALSE(InDataFolder(copy)) << copy;
  }
  // The copy is the newest backup of its file, where restore takes it from.
  EXPECT_EQ(
      ReadFileBytes(QDir(data_).filePath(QString::fromStdString(NewestBackup("QMKAAAAA.DAT")))),
      copyBytes);
  EXPECT_EQ(Run({"check"}).exitCode, 0);
  const TCliResult again = Run({"merge"});
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.err, "No conflict copies in the data folder.\n");
}

TEST_F(ConflictMergeTest, MergeOfANamedCopyLeavesTheOthers) {
  MakeCopies();
  const TCliResult named = Run({"merge", QString::fromStdString(kNextcloud)});
  ASSERT_EQ(named.exitCode, 0) << named.err;
  EXPECT_FALSE(InDataFolder(kNextcloud));
  EXPECT_TRUE(InDataFolder(kSyncthing));
  EXPECT_TRUE(InDataFolder(kDropbox));
  EXPECT_EQ(ReadAccounts(DataPath("QMKAAAAA.DAT")).size(), 3u);

  const TCliResult notACopy = Run({"merge", "QMKAAAAA.DAT"});
  EXPECT_EQ(notACopy.exitCode, 1);
  EXPECT_NE(notACopy.err.find("QMKAAAAA.DAT is no conflict copy's name"), std::string::npos)
      << notACopy.err;
}

// A copy that cannot be read whole, or whose data file cannot, would lose what it holds in
// a merge: it is named and left as it is, and so is the data file.
TEST_F(ConflictMergeTest, WhatCannotBeReadIsLeftAsItIs) {
  struct TCase {
    const char* what;
    std::function<void()> spoil;
    std::string said;
  };
  const TCase cases[] = {
      {"a copy under another passphrase",
       [this] { EncryptToFile("     140\r\n", DataPath(kSyncthing), "ANOTHER PASSPHRASE"); },
       kSyncthing + " cannot be read under the container passphrase (Decryption key incorrect"},
      {"a damaged copy",
       [this] {
         EncryptToFile("     140\r\nGood~u~pw~~01~02~2024~~\r\nBroken~pw~\r\n",
                       DataPath(kSyncthing), ContainerPassphrase());
       },
       kSyncthing + " cannot be read under the container passphrase (Damaged line 3"},
      {"a data file that cannot be read",
       [this] { EncryptToFile("     140\r\n", DataPath("QMKAAAAA.DAT"), "ANOTHER PASSPHRASE"); },
       "QMKAAAAA.DAT cannot be read (Decryption key incorrect"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    MakeStandardFolder();
    WriteSafeFile(DataPath(kSyncthing), {MakeAccount("Shop", "alice", "x", "", 1, 1, 2026, "")});
    c.spoil();
    const std::map<std::string, std::string> before = FolderBytes();
    const TCliResult result = Run({"merge"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("was left as it is."), std::string::npos) << result.err;
    EXPECT_EQ(FolderBytes(), before);
    QFile::remove(QString::fromStdString(DataPath(kSyncthing)));
  }
}

}  // namespace
