#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>

#include "state/Backups.h"
#include "state/DataFolder.h"
#include "state/Rekey.h"
#include "storage/QuillmarkFileAccessU.h"
#include "storage/ReplacingWrites.h"

namespace {

const std::string kOld = "the old container passphrase";
const std::string kNew = "a new one, quite different";

// A data folder with a directory, two safes, a legacy-looking safe text and backups.
class TRekeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetContainerPassphrase(kOld);
    QUILLMARKSARRAY safes(2);
    safes[0].SafeName = "Home";
    safes[0].FileName = "QMK00001.DAT";
    safes[1].SafeName = "Work";
    safes[1].FileName = "QMK00002.DAT";
    TDataFolder data(folder_.path(), 10);
    ASSERT_TRUE(data.WriteSafes({safes[0]}).ok);
    ASSERT_TRUE(data.WriteSafes(safes).ok);
    SAFEINFO account;
    account.Account = "mail";
    account.Password = "secret";
    account.Day = 3;
    account.Month = 4;
    account.Year = 2021;
    ASSERT_TRUE(data.WriteAccounts("QMK00001.DAT", {account}).ok);
    ASSERT_TRUE(data.WriteAccounts("QMK00001.DAT", {account, account}).ok);
    // A text no writer makes now: bare LFs, a '|', no version line; its backup kept as the
    // data folder keeps one.
    const auto keepBackup = [](const std::string& fileName) {
      KeepBackup(QFile::decodeName(QByteArray::fromStdString(fileName)), 10);
    };
    ASSERT_TRUE(EncryptToFileResult("old|style\n", Name("QMK00002.DAT"), kOld, keepBackup).ok);
    ASSERT_TRUE(
        EncryptToFileResult("old|style\nlines\n", Name("QMK00002.DAT"), kOld, keepBackup).ok);
    before_ = Texts(kOld);
    ASSERT_EQ(before_.size(), 6u);  // three data files, three backups
  }
  void TearDown() override { SetContainerPassphrase({}); }

  std::string Name(const QString& name) const {
    return QFile::encodeName(QDir(folder_.path()).filePath(name)).toStdString();
  }

  // Every data file and backup: its lines under passphrase, or nothing when it does not read.
  std::map<QString, std::vector<std::string>> Texts(const std::string& passphrase) const {
    std::map<QString, std::vector<std::string>> texts;
    QStringList names = QDir(folder_.path()).entryList({"QMK*.DAT"}, QDir::Files);
    for (const TBackup& backup : ListBackups(folder_.path())) names << "backups/" + backup.name;
    for (const QString& name : names) {
      char flag = '1';
      std::string status;
      std::vector<std::string> lines;
      DecryptToLines(Name(name), passphrase, flag, status, lines);
      if (flag == '0') texts[name] = lines;
    }
    return texts;
  }

  // The rekey as quillmark-cli runs it: through the data folder, claimed to finish one.
  TRekeyResult RekeyTo(const std::string& passphrase) const {
    return TDataFolder(folder_.path(), 10, TUnfinishedRekey::Finish).Rekey(passphrase);
  }

  // Runs the rekey in a child that is killed after the given step; true when it was.
  bool RekeyKilledAfter(int step) {
    const pid_t child = fork();
    if (child == 0) {
      setenv("QUILLMARK_TEST_REKEY_KILL_AFTER_STEP", std::to_string(step).c_str(), 1);
      _exit(RekeyTo(kNew).ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  QTemporaryDir folder_;
  std::map<QString, std::vector<std::string>> before_;
};

TEST_F(TRekeyTest, EveryFileAndBackupMovesWithItsTextUnchanged) {
  const TRekeyResult result = RekeyTo(kNew);
  ASSERT_TRUE(result.ok) << result.message.toStdString();
  EXPECT_EQ(result.filesMoved, 6);
  EXPECT_TRUE(Texts(kNew) == before_);
  EXPECT_TRUE(Texts(kOld).empty());
  EXPECT_FALSE(RekeyUnfinished(folder_.path()));
  EXPECT_TRUE(QDir(folder_.path())
                  .entryList({"*.rekey", ".quillmark-rekey"}, QDir::Files | QDir::Hidden)
                  .isEmpty());
}

// Every backup is written anew, and the order stays, even where the names say otherwise
// (as after the clock went back).
TEST_F(TRekeyTest, TheBackupsKeepTheirOrder) {
  const std::vector<TBackup> made = ListBackups(folder_.path());
  ASSERT_EQ(made.size(), 3u);
  for (std::size_t i = 0; i < made.size(); ++i) {
    const QString named = QStringLiteral("%1.29990101-00000%2").arg(made[i].dataFileName).arg(i);
    ASSERT_TRUE(QFile::rename(made[i].path, QFileInfo(made[i].path).dir().filePath(named)));
  }
  QStringList before;
  for (const TBackup& backup : ListBackups(folder_.path())) before << backup.name;

  ASSERT_TRUE(Rekey(folder_.path(), kNew).ok);
  QStringList after;
  for (const TBackup& backup : ListBackups(folder_.path())) after << backup.name;
  EXPECT_EQ(after.join(' ').toStdString(), before.join(' ').toStdString());
  EXPECT_EQ(Texts(kNew).size(), before_.size());
}

TEST_F(TRekeyTest, KilledAfterAnyStepEveryFileStaysReadableAndARunAgainFinishes) {
  int step = 1;
  for (; RekeyKilledAfter(step); ++step) {
    SCOPED_TRACE("killed after step " + std::to_string(step));
    // Each file under one passphrase or the other, none lost.
    std::map<QString, std::vector<std::string>> now = Texts(kOld);
    now.merge(Texts(kNew));
    EXPECT_TRUE(now == before_);

    // A run again completes the work; the old passphrase is still the one in use.
    const TRekeyResult result = RekeyTo(kNew);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_TRUE(Texts(kNew) == before_);
    EXPECT_FALSE(RekeyUnfinished(folder_.path()));

    // Back to the start for the next step.
    SetContainerPassphrase(kNew);
    ASSERT_TRUE(RekeyTo(kOld).ok);
    SetContainerPassphrase(kOld);
    ASSERT_TRUE(Texts(kOld) == before_);
  }
  EXPECT_EQ(step, 2 * 6 + 4);  // the step after the last one: the child was not killed
  EXPECT_TRUE(Texts(kNew) == before_);
}

TEST_F(TRekeyTest, AnUnfinishedRekeyIsReportedAndFinishesOnlyToItsOwnPassphrase) {
  ASSERT_TRUE(RekeyKilledAfter(9));  // the journal, six files staged, the switch, one rename
  EXPECT_TRUE(RekeyUnfinished(folder_.path()));
  EXPECT_TRUE(RekeyUnfinishedMessage(folder_.path()).contains("quillmark-cli rekey"));

  const TRekeyResult other = RekeyTo("yet another passphrase");
  EXPECT_FALSE(other.ok);
  EXPECT_TRUE(RekeyUnfinished(folder_.path()));

  ASSERT_TRUE(RekeyTo(kNew).ok);
  EXPECT_TRUE(Texts(kNew) == before_);
}

TEST_F(TRekeyTest, AFileThatReadsUnderNeitherPassphraseChangesNothing) {
  EncryptToFile("x\r\n", Name("QMK00009.DAT"), "some third passphrase");
  const TRekeyResult result = RekeyTo(kNew);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.message.contains("QMK00009.DAT"));
  EXPECT_TRUE(Texts(kOld) == before_);
  EXPECT_FALSE(RekeyUnfinished(folder_.path()));
}

}  // namespace
