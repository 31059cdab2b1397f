#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <map>

#include "state/Backups.h"
#include "state/DataFolder.h"
#include "state/Rekey.h"
#include "storage/QuillmarkFileAccessU.h"
#include "storage/ReplacingWrites.h"
#include "tests/support/Files.h"

namespace {

const std::string kOld = "the old container passphrase";
const std::string kNew = "a new one, quite different";
constexpr uid_t kNobody = 65534;

// root and everything beneath it made over to nobody.
void GiveToNobody(const QString& root) {
  QStringList paths{root};
  QDirIterator entries(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (entries.hasNext()) paths << entries.next();
  for (const QString& path : paths) {
    ASSERT_EQ(lchown(QFile::encodeName(path).constData(), kNobody, kNobody), 0)
        << path.toStdString();
  }
}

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

  // The copies a rekey stages, in the folder and its backups.
  QStringList StagedCopies() const {
    QStringList copies;
    for (const QString& folder : {folder_.path(), folder_.filePath("backups")}) {
      copies += QDir(folder).entryList({"*.rekey"}, QDir::Files | QDir::Hidden);
    }
    return copies;
  }

  mode_t ModeOf(const QString& name) const {
    struct stat info {};
    EXPECT_EQ(stat(Name(name).c_str(), &info), 0) << name.toStdString();
    return info.st_mode & 07777;
  }

  // Runs check in a child process with a runtime folder of its own; exitCode is what it
  // returned, -1 when it did not exit. Root may read anything: when unreadable names a file
  // and this runs as root, the child runs as nobody, on the folder made over to it, with the
  // file kept root's.
  void RunInChild(const QString* unreadable, const std::function<int()>& check, int& exitCode) {
    QTemporaryDir runtime;
    const bool asNobody = unreadable != nullptr && geteuid() == 0;
    if (asNobody) {
      for (const QString& root : {folder_.path(), runtime.path()}) GiveToNobody(root);
      ASSERT_EQ(chown(QFile::encodeName(*unreadable).constData(), 0, 0), 0);
    }
    const pid_t child = fork();
    if (child == 0) {
      setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()).constData(), 1);
      if (asNobody && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
      _exit(check());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

// A data file the rekey may not read is named with that reason, not as one under another
// passphrase, and nothing changes.
TEST_F(TRekeyTest, ADataFileItMayNotReadIsToldSoAndChangesNothing) {
  const QString locked = QString::fromStdString(Name("QMK00001.DAT"));
  ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0), 0);
  int exitCode = -1;
  ASSERT_NO_FATAL_FAILURE(RunInChild(
      &locked,
      [&] {
        const TRekeyResult result = RekeyTo(kNew);
        const bool told = result.message.contains("QMK00001.DAT (") &&
                          !result.message.contains("passphrase") && !result.otherPassphrase;
        return result.ok ? 1 : told ? 0 : 2;
      },
      exitCode));
  EXPECT_EQ(exitCode, 0)
      << "(1: the rekey went through; 2: the message named no reason, or a passphrase)";
  ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0600), 0);
  EXPECT_TRUE(Texts(kOld) == before_);
  EXPECT_FALSE(RekeyUnfinished(folder_.path()));
}

// A rekey that cannot make one of its copies gives up before it replaces anything, and
// leaves nothing that would keep the window or a writing command out.
TEST_F(TRekeyTest, AFailureBeforeTheFirstReplacementLeavesNoJournalAndNoCopy) {
  // A folder where the copy of the second safe's file goes: the copies before it are made.
  ASSERT_TRUE(QDir(folder_.path()).mkdir("QMK00002.DAT.rekey"));
  const TRekeyResult result = RekeyTo(kNew);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.message.startsWith("Nothing was changed: QMK00002.DAT"))
      << result.message.toStdString();
  EXPECT_TRUE(Texts(kOld) == before_);
  EXPECT_FALSE(RekeyUnfinished(folder_.path()));
  EXPECT_EQ(StagedCopies().join(' ').toStdString(), "");
  EXPECT_TRUE(TDataFolder(folder_.path(), 10).WriteAccounts("QMK00001.DAT", {}).ok);
}

TEST_F(TRekeyTest, AFailureAfterTheFirstReplacementSaysTheFilesAreUnderTheNewPassphrase) {
  const TRekeyResult failed =
      TDataFolder(folder_.path(), 10, TUnfinishedRekey::Finish).Rekey(kNew, [](QString& error) {
        error = QStringLiteral("The passphrase was not stored in the keyring: gone.");
        return false;
      });
  EXPECT_FALSE(failed.ok);
  for (const char* said :
       {"The passphrase was not stored in the keyring: gone. Every file is under the new "
        "container passphrase now.",
        "Run \"quillmark-cli rekey\" again and give the same new passphrase to finish.",
        "QUILLMARK_PASSPHRASE", "rekey --store-in-keyring"}) {
    EXPECT_TRUE(failed.message.contains(said)) << said << "\n" << failed.message.toStdString();
  }
  EXPECT_TRUE(Texts(kNew) == before_);
  EXPECT_TRUE(RekeyUnfinished(folder_.path()));
  ASSERT_TRUE(RekeyTo(kNew).ok);
  EXPECT_FALSE(RekeyUnfinished(folder_.path()));
}

// The text stays the same, and so does who may read or change the file.
TEST_F(TRekeyTest, EachFileKeepsItsMode) {
  const QString backup = "backups/" + ListBackups(folder_.path(), "QMK00001.DAT")[0].name;
  const std::map<QString, mode_t> modes = {
      {"QMK00001.DAT", 0400}, {"QMK00002.DAT", 0640}, {"QMKSAFES.DAT", 0600}, {backup, 0400}};
  for (const auto& [name, mode] : modes) ASSERT_EQ(chmod(Name(name).c_str(), mode), 0);
  const TRekeyResult result = RekeyTo(kNew);
  ASSERT_TRUE(result.ok) << result.message.toStdString();
  EXPECT_TRUE(Texts(kNew) == before_);
  for (const auto& [name, mode] : modes) EXPECT_EQ(ModeOf(name), mode) << name.toStdString();
}

// A backup under a third passphrase, or one the rekey may not read, cannot be moved: it
// is marked as kept under an old passphrase, and everything else moves.
TEST_F(TRekeyTest, ABackupThatCannotBeMovedIsMarkedAndEverythingElseMoves) {
  enum class TCase { OtherPassphrase, MayNotRead };
  const std::pair<TCase, QString> cases[] = {{TCase::OtherPassphrase, "QMK00002.DAT"},
                                             {TCase::MayNotRead, "QMK00001.DAT"}};
  for (const auto& [kind, dataFile] : cases) {
    SCOPED_TRACE(kind == TCase::OtherPassphrase ? "under another passphrase" : "may not read");
    const std::vector<TBackup> backups = ListBackups(folder_.path(), dataFile);
    ASSERT_EQ(backups.size(), 1u);
    const TBackup backup = backups[0];
    const QString path = backup.path;
    if (kind == TCase::OtherPassphrase) {
      EncryptToFile("old|style\n", path.toStdString(), "a third passphrase");
    }
    const QByteArray bytes = ReadFileBytes(path);
    std::map<QString, std::vector<std::string>> moving = before_;
    moving.erase("backups/" + backup.name);
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0), 0);
    int exitCode = -1;
    ASSERT_NO_FATAL_FAILURE(RunInChild(
        kind == TCase::MayNotRead ? &path : nullptr,
        [&] {
          const TRekeyResult result = RekeyTo(kNew);
          const QStringList marked{"backups/" + backup.name + ".old-passphrase"};
          return result.ok && result.markedBackups == marked ? 0 : 1;
        },
        exitCode));
    EXPECT_EQ(exitCode, 0);

    EXPECT_TRUE(Texts(kNew) == moving);
    EXPECT_FALSE(RekeyUnfinished(folder_.path()));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(ReadFileBytes(path + ".old-passphrase") == bytes) << "the marked backup changed";
    EXPECT_EQ(ListMarkedBackups(folder_.path()), QStringList{backup.name + ".old-passphrase"});

    // Back to the start for the next case.
    QFile::remove(path + ".old-passphrase");
    SetContainerPassphrase(kNew);
    ASSERT_TRUE(RekeyTo(kOld).ok);
    SetContainerPassphrase(kOld);
    before_ = Texts(kOld);
  }
}

}  // namespace
