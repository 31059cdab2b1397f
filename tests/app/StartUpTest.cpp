// A second program started in a data folder that a running one uses.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include "app/ProcessSetup.h"
#include "state/DataFolderLock.h"
#include "state/Rekey.h"
#include "tests/support/AppTestSupport.h"

namespace {

using TStartUpTest = TAppTest;

TEST_F(TStartUpTest, ASecondProgramIsToldWhoHoldsTheFolderAndChangesNothing) {
  WriteThreeSafes();
  const QByteArray directory = FileBytes(QStringLiteral("QMKSAFES.DAT"));
  const QString folder = QDir::currentPath();
  const pid_t first = fork();
  if (first == 0) {
    TDataFolderLock lock(folder);
    if (!lock.TryLock()) _exit(1);
    for (;;) pause();
  }
  for (int i = 0; i < 500 && !QFile::exists(Path(QString::fromLatin1(DataFolderLockName))); ++i) {
    QThread::msleep(10);
  }

  TDataFolderLock second(folder);
  const bool claimed = ClaimDataFolder(second, folder);
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);

  EXPECT_FALSE(claimed);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, TMsgKind::Error);
  EXPECT_TRUE(messages[0].text.contains(QString::number(first))) << "the holder is named";
  EXPECT_EQ(FileBytes(QStringLiteral("QMKSAFES.DAT")), directory);

  // The first program was killed: its lock holds nobody back.
  messages.clear();
  TDataFolderLock next(folder);
  EXPECT_TRUE(ClaimDataFolder(next, folder));
  EXPECT_TRUE(messages.empty());
}

TEST_F(TStartUpTest, AnUnfinishedMoveToAnotherPassphraseStopsTheStartWithHowToFinishIt) {
  WriteThreeSafes();
  WriteBytes(QString::fromLatin1(RekeyJournalName), "QMKSAFES.DAT\n");
  ASSERT_TRUE(RekeyUnfinished(QDir::currentPath()));
  TDataFolderLock lock(QDir::currentPath());
  EXPECT_FALSE(ClaimDataFolder(lock, QDir::currentPath()));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.left(40), RekeyUnfinishedMessage(QDir::currentPath()).left(40));
}

}  // namespace
