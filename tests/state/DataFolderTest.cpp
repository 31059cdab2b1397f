// The one way to write a data folder: its lock for the object's life, a backup of every
// file replaced or deleted, no write over a file that could not be read whole, whichever
// program's way in, and a rekey that keeps no backup without any process-wide switch.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include "state/ApplicationState.h"
#include "state/DataFolder.h"
#include "state/SafeStore.h"
#include "state/SecretWipe.h"
#include "storage/QuillmarkFileAccessU.h"
#include "tests/state/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/Records.h"

namespace {

const SAFEENTRY kBank = MakeSafe("Bank", "Ann", "QMKAAAAA.DAT", "ONE");
const SAFEENTRY kShops = MakeSafe("Shops", "Bob", "QMKBBBBB.DAT", "TWO");

// The date and user are fixed, so two accounts made here differ in their name alone.
SAFEINFO Account(const std::string& name) {
  SAFEINFO account;
  account.Account = name;
  account.UserId = "user";
  account.Day = 1;
  account.Month = 2;
  account.Year = 2024;
  return account;
}

class TDataFolderTest : public ::testing::Test {
 protected:
  // Written through the storage functions, not a TDataFolder, so each test starts with a directory
  // of two safes and their files, no claim on the folder and no backups.
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(WriteSafesFileResult(Name("QMKSAFES.DAT"), {kBank, kShops}).ok);
    ASSERT_TRUE(WriteSafeFileResult(Name("QMKAAAAA.DAT"), {Account("mail")}).ok);
    ASSERT_TRUE(WriteSafeFileResult(Name("QMKBBBBB.DAT"), {Account("shop")}).ok);
  }

  QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }
  std::string Name(const QString& name) const {
    return QFile::encodeName(Path(name)).toStdString();
  }
  QByteArray Bytes(const QString& name) const { return ReadFileBytes(Path(name)); }
  std::vector<TBackup> Backups(const QString& name) const {
    return ListBackups(folder_.path(), name);
  }

  // What can be claimed from another process now.
  bool ClaimableElsewhere() const {
    // The child keeps a successful claim in a static object until it is killed, which happens when
    // other is destroyed on return. The question itself therefore leaves no living holder behind.
    // A refused claim is turned into false, so Start sees the child exit without a report.
    TChildProcess other;
    const bool claimed = other.Start([this] {
      try {
        static TDataFolder claimed(folder_.path(), 10);
        return true;
      } catch (const EDataFolderClaim&) {
        return false;
      }
    });
    return claimed;
  }

  QTemporaryDir folder_;
};

TEST_F(TDataFolderTest, EveryWriteKeepsTheVersionItReplacesOrDeletes) {
  struct TCase {
    const char* what;
    QString file;
    // May be empty. A restore needs an earlier backup to go back to, so its case makes one here.
    std::function<void(TDataFolder&)> prepare;  // before the bytes to keep are taken
    std::function<bool(TDataFolder&)> write;
  };
  const TCase cases[] = {
      {"the directory",
       "QMKSAFES.DAT",
       {},
       [](TDataFolder& f) { return f.WriteSafes({kBank}).ok; }},
      {"a safe's accounts",
       "QMKAAAAA.DAT",
       {},
       [](TDataFolder& f) { return f.WriteAccounts("QMKAAAAA.DAT", {Account("new")}).ok; }},
      {"a destroyed safe's file",
       "QMKBBBBB.DAT",
       {},
       [](TDataFolder& f) { return f.RemoveSafeFile("QMKBBBBB.DAT", {kBank}).ok; }},
      {"a restore", "QMKAAAAA.DAT",
       [](TDataFolder& f) { ASSERT_TRUE(f.WriteAccounts("QMKAAAAA.DAT", {Account("b")}).ok); },
       [this](TDataFolder& f) { return f.Restore(Backups("QMKAAAAA.DAT").back()).ok; }},
  };
  // The cases share one folder on disk and build on each other. By the restore, QMKAAAAA.DAT has
  // one backup from the accounts case and gets a second from prepare, so kept is 2 and the restore
  // must bring the count to 3. Each case claims the folder anew and gives it back at the end of
  // its turn.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TDataFolder folder(folder_.path(), 10);
    if (c.prepare) c.prepare(folder);
    // Taken after prepare, whose own write changes both the bytes and the number of backups.
    const QByteArray before = Bytes(c.file);
    const std::size_t kept = Backups(c.file).size();
    ASSERT_TRUE(c.write(folder));
    EXPECT_NE(Bytes(c.file), before);
    const std::vector<TBackup> backups = Backups(c.file);
    ASSERT_EQ(backups.size(), kept + 1);
    // The list starts with the newest backup, so front is the one this write made, and back, which
    // the restore case uses, is the oldest.
    EXPECT_EQ(ReadFileBytes(backups.front().path), before);
  }
}

// The window tells the user whether the version a write replaced is kept: only a write
// that replaced a file while backups are kept says so.
TEST_F(TDataFolderTest, AWriteSaysWhetherItKeptABackup) {
  struct TCase {
    const char* what;
    int keepBackups;
    std::function<TWriteResult(TDataFolder&)> write;
    bool kept;
  };
  // The order matters: the unchanged case repeats the list that the case before it wrote, so it
  // succeeds with nothing to replace. QMKCCCCC.DAT does not exist before its case, so there is no
  // earlier version to keep. The last case does change the file, and only the count of 0 stops the
  // backup.
  const TCase cases[] = {
      {"the directory replaced", 10, [](TDataFolder& f) { return f.WriteSafes({kBank}); }, true},
      {"accounts replaced", 10,
       [](TDataFolder& f) { return f.WriteAccounts("QMKAAAAA.DAT", {Account("new")}); }, true},
      {"accounts unchanged", 10,
       [](TDataFolder& f) { return f.WriteAccounts("QMKAAAAA.DAT", {Account("new")}); }, false},
      {"a new safe's file", 10,
       [](TDataFolder& f) { return f.WriteAccounts("QMKCCCCC.DAT", {Account("new")}); }, false},
      {"a file deleted", 10,
       [](TDataFolder& f) { return f.RemoveSafeFile("QMKBBBBB.DAT", {kBank}); }, true},
      {"no backups kept", 0,
       [](TDataFolder& f) { return f.WriteAccounts("QMKAAAAA.DAT", {Account("other")}); }, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TDataFolder folder(folder_.path(), c.keepBackups);
    const TWriteResult result = c.write(folder);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.backupKept, c.kept);
  }
  // A refused write kept nothing either.
  QFile damaged(Path("QMKAAAAA.DAT"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
  damaged.write(QByteArray(100, 'x'));
  damaged.close();
  TDataFolder folder(folder_.path(), 10);
  SAFEINFOARRAY read;
  // The result is not checked here; what counts is that the write after this read is refused.
  folder.ReadAccounts("QMKAAAAA.DAT", read, false);
  const TWriteResult refused = folder.WriteAccounts("QMKAAAAA.DAT", {Account("x")});
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(refused.backupKept);
}

// The window reads and stores its lists through the folder set for them, a command through
// the folder it claimed; either way a file read with something lost is never written.
TEST_F(TDataFolderTest, AFileNotReadWholeIsRefusedInEitherProgram) {
  // Two degrees of loss are set up: the directory is no container at all, while the accounts file
  // decrypts and has one good line before a broken one. Writing back the part that was read would
  // drop the rest, so both must be refused.
  WriteFileBytes(Path("QMKSAFES.DAT"), QByteArray(40, 'x'));
  EncryptToFile("     140\r\nGood~u~p~~01~02~2024~~\r\nBroken~\r\n", Name("QMKAAAAA.DAT"),
                ContainerPassphrase());
  struct TWay {
    const char* program;
    std::function<void(TDataFolder&)> read;
    // Returns only the results that must be refusals. The write of the undamaged QMKBBBBB.DAT,
    // which must succeed, is checked inside the function.
    std::function<std::vector<TWriteResult>(TDataFolder&)> writes;
  };
  const TWay ways[] = {
      {"the window",
       [](TDataFolder& f) {
         SetListsDataFolder(&f);
         // True from these loaders means that something was lost, which is why the undamaged file
         // below must give false.
         EXPECT_TRUE(LoadSafeList());
         EXPECT_TRUE(LoadAccounts("QMKAAAAA.DAT", false));
         EXPECT_FALSE(LoadAccounts("QMKBBBBB.DAT", false));
       },
       [](TDataFolder&) {
         std::vector<TWriteResult> results = {StoreSafeList(), StoreAccounts("QMKAAAAA.DAT"),
                                              RemoveUnusedSafeFile("QMKAAAAA.DAT")};
         EXPECT_TRUE(StoreAccounts("QMKBBBBB.DAT").ok) << "a file read whole is written";
         ResetApplicationState();
         // The lists must let go of the folder before this turn of the loop ends, since f is
         // destroyed there and the pointer would dangle.
         SetListsDataFolder(nullptr);
         return results;
       }},
      {"a command",
       [](TDataFolder& f) {
         QUILLMARKSARRAY safes;
         SAFEINFOARRAY accounts;
         EXPECT_TRUE(f.ReadSafes(safes).LostSomething());
         EXPECT_TRUE(f.ReadAccounts("QMKAAAAA.DAT", accounts, false).LostSomething());
         WipeAccounts(accounts);
       },
       [this](TDataFolder& f) {
         // The restore is tried before the other writes, though its result is listed last. It must
         // be refused as well, because it would replace the damaged file like any other write.
         const TRestoreResult restored = f.Restore(Backups("QMKAAAAA.DAT").front());
         EXPECT_TRUE(f.WriteAccounts("QMKBBBBB.DAT", {}).ok) << "a file read whole is written";
         return std::vector<TWriteResult>{f.WriteSafes({kBank}),
                                          f.WriteAccounts("QMKAAAAA.DAT", {}),
                                          f.RemoveSafeFile("QMKAAAAA.DAT", {}),
                                          {restored.ok, restored.message.toStdString(), true}};
       }},
  };
  // A backup of the safe file for the restore to try.
  KeepBackup(Path("QMKAAAAA.DAT"), 10);
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.program);
    const QByteArray directory = Bytes("QMKSAFES.DAT");
    const QByteArray safeFile = Bytes("QMKAAAAA.DAT");
    TDataFolder folder(folder_.path(), 10);
    way.read(folder);
    for (const TWriteResult& result : way.writes(folder)) {
      EXPECT_FALSE(result.ok);
      EXPECT_NE(result.message.find("could not be read"), std::string::npos) << result.message;
    }
    EXPECT_EQ(Bytes("QMKSAFES.DAT"), directory);
    EXPECT_EQ(Bytes("QMKAAAAA.DAT"), safeFile);
    EXPECT_TRUE(Backups("QMKSAFES.DAT").empty());
    // The one backup is the copy made before the loop. Refused writes add none, so the count is
    // the same after both ways and the second starts from the same files as the first.
    EXPECT_EQ(Backups("QMKAAAAA.DAT").size(), 1u);
  }
}

// A hook that another tool installed for the whole process is neither called nor in the
// way: each write brings its own action, and a rekey's is to keep nothing.
TEST_F(TDataFolderTest, ARekeyKeepsNoBackupAndNeedsNoProcessWideSwitch) {
  int hookCalls = 0;
  // The hook both counts and throws: if a write caught the exception, the count would still show
  // the call.
  const TBeforeReplace previous = SetBeforeReplace([&hookCalls](const std::string&) {
    ++hookCalls;
    throw std::runtime_error("the process-wide hook was called");
  });
  // A staged copy left by a killed run, which the rekey writes over.
  WriteFileBytes(Path("QMKAAAAA.DAT.rekey"), QByteArray("left by a killed run"));
  const std::string newPassphrase = "a passphrase of the user's own";
  TRekeyResult rekeyed;
  {
    TDataFolder folder(folder_.path(), 10, TUnfinishedRekey::Finish);
    SAFEINFOARRAY read;
    ASSERT_TRUE(folder.ReadAccounts("QMKAAAAA.DAT", read, false).Ok());
    ASSERT_TRUE(folder.WriteAccounts("QMKAAAAA.DAT", {Account("kept")}).ok);
    rekeyed = folder.Rekey(newPassphrase);
  }
  // Put back before the first assertion on the result. A failing ASSERT leaves the test at once,
  // and the hook, which refers to the local hookCalls, would otherwise stay installed for later
  // tests.
  SetBeforeReplace(previous);
  ASSERT_TRUE(rekeyed.ok) << rekeyed.message.toStdString();
  EXPECT_EQ(rekeyed.filesMoved, 4);  // three data files and the one backup
  EXPECT_EQ(hookCalls, 0);
  // The backup made by the write before the rekey is still the only one: the rekey replaced the
  // files without keeping their old versions, which the old passphrase could still open.
  EXPECT_EQ(ListBackups(folder_.path()).size(), 1u);

  SetContainerPassphrase(newPassphrase);
  SAFEINFOARRAY accounts;
  const TReadResult read = ReadSafeFileResult(Name("QMKAAAAA.DAT"), accounts, false);
  // The passphrase belongs to the whole process, so the default is set again before an assertion
  // can end the test.
  SetContainerPassphrase({});
  EXPECT_TRUE(read.Ok()) << read.message;
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].Account, "kept");
}

TEST_F(TDataFolderTest, TheLockIsHeldForTheObjectsLife) {
  {
    TDataFolder folder(folder_.path(), 10);
    EXPECT_FALSE(ClaimableElsewhere());
    ASSERT_TRUE(folder.WriteSafes({kBank}).ok);
    // Asked again after a write, because a write must not give up the claim along the way.
    EXPECT_FALSE(ClaimableElsewhere());
  }
  EXPECT_TRUE(ClaimableElsewhere());

  // Held elsewhere: the claim here fails and names the holder.
  TChildProcess holder;
  // The child asked just before was killed while holding its claim, so this one also has to get
  // past what that child left.
  ASSERT_TRUE(holder.Start([this] {
    static TDataFolder held(folder_.path(), 10);
    return true;
  }));
  try {
    TDataFolder folder(folder_.path(), 10);
    ADD_FAILURE() << "claimed a folder held by another process";
  } catch (const EDataFolderClaim& refused) {
    EXPECT_NE(std::string(refused.what()).find(std::to_string(holder.Pid())), std::string::npos)
        << refused.what();
  }
}

TEST_F(TDataFolderTest, AnUnfinishedRekeyRefusesTheClaimAndEveryWriteButItsOwn) {
  // The journal is written by hand to stand for a rekey stopped in its replacing stage, where
  // files may be under different passphrases.
  WriteFileBytes(Path(RekeyJournalName), QByteArray("quillmark-rekey 1\nreplacing\n"));
  const QByteArray directory = Bytes("QMKSAFES.DAT");
  const std::string message = RekeyUnfinishedMessage(folder_.path()).toStdString();
  try {
    TDataFolder folder(folder_.path(), 10);
    ADD_FAILURE() << "claimed a folder with an unfinished rekey";
  } catch (const EDataFolderClaim& refused) {
    EXPECT_EQ(refused.what(), message);
  }
  // Finish lets the claim through but not ordinary writes: WriteSafes is refused with the same
  // message as the claim, and the directory keeps its bytes.
  TDataFolder finishing(folder_.path(), 10, TUnfinishedRekey::Finish);
  const TWriteResult written = finishing.WriteSafes({kBank});
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.message, message);
  EXPECT_EQ(Bytes("QMKSAFES.DAT"), directory);
}

}  // namespace
