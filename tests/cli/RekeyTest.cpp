// rekey as a user runs it: the new passphrase twice on standard input, killed and run again.

#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>

#include "CliTestSupport.h"
#include "state/Backups.h"
#include "state/DataFolder.h"
#include "tests/support/Secrets.h"

namespace {

const std::string kNew = "my own passphrase";

class RekeyTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    MakeStandardFolder();
    // An older version of the safe, kept as a backup when the folder replaces it.
    WriteSafeFile(DataPath("QMKAAAAA.DAT"), {PersonalAccounts()[1]});
    ASSERT_TRUE(TDataFolder(data_, 10).WriteAccounts("QMKAAAAA.DAT", PersonalAccounts()).ok);
    before_ = Texts(ContainerPassphrase());
    ASSERT_EQ(before_.size(), 3u);
  }

  // The lines of every data file and backup that read under passphrase.
  std::map<std::string, std::vector<std::string>> Texts(const std::string& passphrase) const {
    std::map<std::string, std::vector<std::string>> texts;
    QStringList names = QDir(data_).entryList({"QMK*.DAT"}, QDir::Files);
    for (const TBackup& backup : ListBackups(data_)) names << "backups/" + backup.name;
    for (const QString& name : names) {
      char flag = '1';
      std::string status;
      std::vector<std::string> lines;
      DecryptToLines(DataPath(name.toStdString()), passphrase, flag, status, lines);
      if (flag == '0') texts[name.toStdString()] = lines;
    }
    return texts;
  }

  TCliResult RunWith(const QStringList& args, const std::string& input, const QString& passphrase,
                     const QString& killAfter = {}) const {
    QProcessEnvironment env = CliEnvironment(home_);
    if (!passphrase.isEmpty()) env.insert("QUILLMARK_PASSPHRASE", passphrase);
    if (!killAfter.isEmpty()) env.insert("QUILLMARK_TEST_REKEY_KILL_AFTER_STEP", killAfter);
    return RunPlain(QStringList{"--data", data_} + args, env, input);
  }

  std::map<std::string, std::vector<std::string>> before_;
};

TEST_F(RekeyTest, TwoPassphrasesThatDifferChangeNothing) {
  const TCliResult result = Run({"rekey"}, kNew + "\n" + kNew + "x\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("differ"), std::string::npos) << result.err;
  EXPECT_TRUE(Texts(ContainerPassphrase()) == before_);
}

TEST_F(RekeyTest, EveryFileMovesAndTheProgramReadsThemUnderTheNewPassphrase) {
  const TCliResult result = Run({"rekey"}, kNew + "\n" + kNew + "\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(Texts(kNew) == before_);
  EXPECT_SECRET_EQ(result.out, "");
  EXPECT_EQ(result.err.find(kNew), std::string::npos);  // never shown

  EXPECT_EQ(Run({"list"}).exitCode, 1);  // the default no longer reads the directory
  const TCliResult listed = RunWith({"list"}, {}, QString::fromStdString(kNew));
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_NE(listed.out.find("Personal\tAlice\t2021-03-07"), std::string::npos);
}

TEST_F(RekeyTest, OnATerminalThePassphraseIsAskedTwiceWithoutEcho) {
  int master = -1;
  const pid_t child = StartOnTerminal({"rekey"}, master);
  ASSERT_GE(child, 0);
  std::string seen;
  for (const char* prompt :
       {"New container passphrase: ", "Repeat the new container passphrase: "}) {
    seen += ReadUntil(master, prompt);
    ASSERT_NE(seen.find(prompt), std::string::npos) << "no prompt: " << prompt;
    termios settings{};
    ASSERT_EQ(tcgetattr(master, &settings), 0);
    EXPECT_EQ(settings.c_lflag & ECHO, 0u);
    const std::string line = kNew + "\n";
    ASSERT_EQ(write(master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }
  seen += ReadUntil(master, "moved to the new container passphrase");
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(seen.find(kNew), std::string::npos);  // never echoed
  EXPECT_TRUE(Texts(kNew) == before_);
}

TEST_F(RekeyTest, KilledAtEachKindOfStepARunAgainFinishesAndNothingIsLost) {
  // Three files: 1 the journal, 2-4 staged, 5 the switch, 6-8 renamed, 9 the end. One of
  // each kind here; the state tests kill it after every step.
  for (const int step : {1, 3, 5, 7, 9}) {
    SCOPED_TRACE("killed after step " + std::to_string(step));
    const TCliResult killed =
        RunWith({"rekey"}, kNew + "\n" + kNew + "\n", {}, QString::number(step));
    EXPECT_EQ(killed.exitCode, -1);  // did not end by itself
    auto now = Texts(ContainerPassphrase());
    now.merge(Texts(kNew));
    EXPECT_TRUE(now == before_);

    const TCliResult again = Run({"rekey"}, kNew + "\n" + kNew + "\n");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_TRUE(Texts(kNew) == before_);

    // Back under the default for the next step.
    const std::string defaultPassphrase = ContainerPassphrase();
    ASSERT_EQ(RunWith({"rekey"}, defaultPassphrase + "\n" + defaultPassphrase + "\n",
                      QString::fromStdString(kNew))
                  .exitCode,
              0);
  }
}

// A rekey killed after its switch renames its staged copies over the files when it runs
// again: a change written in between would be lost, so no writing command makes one.
TEST_F(RekeyTest, WhileARekeyIsUnfinishedEveryWritingCommandIsRefused) {
  ASSERT_EQ(RunWith({"rekey"}, kNew + "\n" + kNew + "\n", {}, "5").exitCode, -1);
  const std::string csv = root_.filePath("one.csv").toStdString();
  WriteFileBytes(csv, std::string("Title,Password\nNew,pw\n"));
  const std::string before = ReadFileBytes(DataPath("QMKAAAAA.DAT"));
  const QString backup = "backups/" + ListBackups(data_, "QMKAAAAA.DAT")[0].name;
  const std::vector<QStringList> commands = {{"import", "Personal", QString::fromStdString(csv)},
                                             {"restore", backup}};
  for (const QStringList& command : commands) {
    SCOPED_TRACE(command.join(' ').toStdString());
    const TCliResult refused = Run(command, "secret1\n");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("quillmark-cli rekey"), std::string::npos) << refused.err;
    EXPECT_TRUE(ReadFileBytes(DataPath("QMKAAAAA.DAT")) == before) << "the safe file changed";
  }
  ASSERT_EQ(Run({"rekey"}, kNew + "\n" + kNew + "\n").exitCode, 0);
  EXPECT_TRUE(Texts(kNew) == before_);
}

// A full disk while the copies are made: the rekey gives up, takes back what it began and
// leaves the folder as open to writing as it was.
TEST_F(RekeyTest, AFullDiskWhileCopyingChangesNothingAndLeavesTheFolderWritable) {
  SAFEINFOARRAY many;
  for (int i = 0; i < 100; ++i) many.push_back(PersonalAccounts()[i % 3]);
  ASSERT_TRUE(TDataFolder(data_, 10).WriteAccounts("QMKAAAAA.DAT", many).ok);  // over 8 KB
  const auto before = Texts(ContainerPassphrase());
  // sh counts ulimit -f in blocks of 512 bytes: the directory's copy fits, the safe's not.
  const TCliResult failed =
      RunInShell("ulimit -f 8; trap '' XFSZ", {"rekey"}, {}, kNew + "\n" + kNew + "\n");
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.err.find("Nothing was changed: QMKAAAAA.DAT could not be re-encrypted"),
            std::string::npos)
      << failed.err;
  EXPECT_NE(failed.err.find("File too large"), std::string::npos) << failed.err;
  EXPECT_TRUE(Texts(ContainerPassphrase()) == before);
  EXPECT_EQ(QDir(data_).entryList({"*.rekey", ".quillmark-rekey"}, QDir::Files | QDir::Hidden),
            QStringList());

  const std::string csv = root_.filePath("one.csv").toStdString();
  WriteFileBytes(csv, std::string("Title,Password\nNew,pw\n"));
  const TCliResult imported = Run({"import", "Personal", QString::fromStdString(csv)}, "secret1\n");
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
}

// Where the keyring cannot take the new passphrase, that is known before any file moves.
TEST_F(RekeyTest, StoreInKeyringWithoutAReachableKeyringChangesNothing) {
  const TCliResult refused = Run({"rekey", "--store-in-keyring"}, kNew + "\n" + kNew + "\n");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("The keyring cannot take the new passphrase"), std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("Nothing was changed."), std::string::npos) << refused.err;
  EXPECT_TRUE(Texts(ContainerPassphrase()) == before_);
  EXPECT_FALSE(RekeyUnfinished(data_));
  EXPECT_EQ(Run({"list"}).exitCode, 0);
}

// A write while the rekey was unfinished would have left a backup under the old passphrase;
// none is made, and once the rekey is finished check reads every backup under the new one.
TEST_F(RekeyTest, AfterAnUnfinishedRekeyIsFinishedEveryBackupReadsUnderTheNewPassphrase) {
  ASSERT_EQ(RunWith({"rekey"}, kNew + "\n" + kNew + "\n", {}, "5").exitCode, -1);
  const std::string csv = root_.filePath("one.csv").toStdString();
  WriteFileBytes(csv, std::string("Title,Password\nNew,pw\n"));
  EXPECT_EQ(Run({"import", "Personal", QString::fromStdString(csv)}, "secret1\n").exitCode, 1);
  ASSERT_EQ(Run({"rekey"}, kNew + "\n" + kNew + "\n").exitCode, 0);

  const TCliResult checked = RunWith({"check"}, {}, QString::fromStdString(kNew));
  EXPECT_EQ(checked.exitCode, 0) << checked.out;
  EXPECT_NE(checked.out.find("\n1 backup read under the container passphrase\n"), std::string::npos)
      << checked.out;
  EXPECT_TRUE(Texts(kNew) == before_);
}

// A backup that a rekey could not move is told by the rekey, named by check and refused by
// restore, each saying why.
TEST_F(RekeyTest, ABackupThatCouldNotBeMovedIsToldByRekeyCheckAndRestore) {
  const TBackup backup = ListBackups(data_, "QMKAAAAA.DAT")[0];
  EncryptToFile("     140\r\n", backup.path.toStdString(), "an older passphrase");
  const std::string marked = "backups/" + backup.name.toStdString() + ".old-passphrase";
  const TCliResult rekeyed = Run({"rekey"}, kNew + "\n" + kNew + "\n");
  ASSERT_EQ(rekeyed.exitCode, 0) << rekeyed.err;
  EXPECT_NE(rekeyed.err.find("These backups could not be moved and are marked as kept under an "
                             "old passphrase: " +
                             marked + "."),
            std::string::npos)
      << rekeyed.err;

  const QString passphrase = QString::fromStdString(kNew);
  const TCliResult checked = RunWith({"check"}, {}, passphrase);
  EXPECT_EQ(checked.exitCode, 0) << checked.out;
  EXPECT_NE(checked.out.find(marked + ": kept under an old container passphrase"),
            std::string::npos)
      << checked.out;
  const TCliResult restored = RunWith({"restore", QString::fromStdString(marked)}, {}, passphrase);
  EXPECT_EQ(restored.exitCode, 1);
  EXPECT_NE(restored.err.find("is kept under an old container passphrase"), std::string::npos)
      << restored.err;
  auto moved = before_;
  moved.erase("backups/" + backup.name.toStdString());
  EXPECT_TRUE(Texts(kNew) == moved);
}

}  // namespace
