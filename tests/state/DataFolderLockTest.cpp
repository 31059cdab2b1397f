#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "state/DataFolderLock.h"
#include "tests/state/ChildProcess.h"

namespace {

class TDataFolderLockTest : public ::testing::Test {
 protected:
  QString LockFile() const { return QDir(folder.path()).filePath(DataFolderLockName); }
  QTemporaryDir folder;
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

}  // namespace
