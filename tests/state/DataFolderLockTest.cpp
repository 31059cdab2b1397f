#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "state/DataFolderLock.h"
#include "tests/state/ChildProcess.h"

namespace {

// Each test has a runtime folder of its own, where the locks live.
class TDataFolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  }
  void TearDown() override { qputenv("XDG_RUNTIME_DIR", saved_); }
  QString LockFile() const { return DataFolderLockPath(folder.path()); }
  QString LegacyLockFile() const { return QDir(folder.path()).filePath(DataFolderLockName); }

  QTemporaryDir runtime;
  QTemporaryDir folder;

 private:
  QByteArray saved_;
};

TEST_F(TDataFolderLockTest, AFolderHeldByALiveProcessIsRefusedAndNamesIt) {
  TChildProcess holder;
  ASSERT_TRUE(holder.Start([this] {
    static TDataFolderLock lock(folder.path());
    return lock.TryLock();
  }));

  TDataFolderLock lock(folder.path());
  EXPECT_FALSE(lock.TryLock());
  EXPECT_EQ(lock.Holder().pid, holder.Pid());
  EXPECT_TRUE(lock.Message().contains("is in use by")) << lock.Message().toStdString();
  EXPECT_TRUE(lock.Message().contains(QString::number(holder.Pid())));
}

TEST_F(TDataFolderLockTest, ALockLeftByAKilledProcessDoesNotBlock) {
  TChildProcess holder;
  ASSERT_TRUE(holder.Start([this] {
    static TDataFolderLock lock(folder.path());
    return lock.TryLock();
  }));
  holder.Kill();
  ASSERT_TRUE(QFile::exists(LockFile()));

  TDataFolderLock lock(folder.path());
  EXPECT_TRUE(lock.TryLock()) << lock.Message().toStdString();
}

TEST_F(TDataFolderLockTest, AProcessKilledWhileTakingTheLockDoesNotBlock) {
  // The lock file made, nothing written into it yet, and the process killed.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(LockFile()).path()));
  const QByteArray name = QFile::encodeName(LockFile());
  const pid_t child = fork();
  if (child == 0) {
    if (open(name.constData(), O_RDWR | O_CREAT | O_EXCL, 0644) < 0) _exit(1);
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(QFile::exists(LockFile()));

  TDataFolderLock lock(folder.path());
  EXPECT_TRUE(lock.TryLock()) << lock.Message().toStdString();
}

TEST_F(TDataFolderLockTest, TheLockIsGivenBackWhenItsOwnerGoes) {
  {
    TDataFolderLock first(folder.path());
    ASSERT_TRUE(first.TryLock());
    TChildProcess other;
    EXPECT_FALSE(other.Start([this] {
      TDataFolderLock lock(folder.path());
      return lock.TryLock();
    }));
  }
  EXPECT_FALSE(QFile::exists(LockFile()));
  TDataFolderLock second(folder.path());
  EXPECT_TRUE(second.TryLock());
}

TEST_F(TDataFolderLockTest, TheLockLivesInTheRuntimeFolderNotInTheDataFolder) {
  TDataFolderLock lock(folder.path());
  ASSERT_TRUE(lock.TryLock()) << lock.Message().toStdString();
  EXPECT_TRUE(LockFile().startsWith(runtime.path() + "/quillmark/"));
  EXPECT_TRUE(QFile::exists(LockFile()));
  EXPECT_TRUE(QDir(folder.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .isEmpty());
  EXPECT_EQ(QFileInfo(QFileInfo(LockFile()).path()).permissions() & 0x0077, 0);
}

TEST_F(TDataFolderLockTest, ALockFileThatTravelledWithASyncedFolderIsIgnoredAndRemoved) {
  // As an older version left it on another machine, whose process still runs there.
  QFile legacy(LegacyLockFile());
  ASSERT_TRUE(legacy.open(QIODevice::WriteOnly));
  legacy.write("1\nquillmark\nanother-machine\n");
  legacy.close();

  TDataFolderLock lock(folder.path());
  EXPECT_TRUE(lock.TryLock()) << lock.Message().toStdString();
  EXPECT_FALSE(QFile::exists(LegacyLockFile()));
}

TEST_F(TDataFolderLockTest, ALocksFolderThatIsALinkIsRefused) {
  QTemporaryDir elsewhere;
  ASSERT_TRUE(QFile::link(elsewhere.path(), runtime.filePath("quillmark")));
  TDataFolderLock lock(folder.path());
  EXPECT_FALSE(lock.TryLock());
  EXPECT_TRUE(lock.Message().contains("Cannot make the lock file")) << lock.Message().toStdString();
  EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

}  // namespace
