// A second program started in a data folder that a running one uses.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <string>
#include <thread>

#include "app/MainWindow.h"
#include "app/ProcessSetup.h"
#include "desktop/ShowRequests.h"
#include "state/DataFolder.h"
#include "state/DataFolderLock.h"
#include "state/Rekey.h"
#include "tests/support/AppTestSupport.h"
#include "widgets/BringToFront.h"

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
  for (int i = 0; i < 500 && !QFile::exists(DataFolderLockPath(folder)); ++i) {
    QThread::msleep(10);
  }

  std::unique_ptr<TDataFolder> second;
  const TFolderClaim claim = ClaimDataFolder(second, folder, 10);
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);

  EXPECT_EQ(claim, TFolderClaim::Refused) << "a program that does not listen is no Quillmark";
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, TMsgKind::Error);
  EXPECT_TRUE(messages[0].text.contains(QString::number(first))) << "the holder is named";
  EXPECT_EQ(FileBytes(QStringLiteral("QMKSAFES.DAT")), directory);

  // The first program was killed: its lock holds nobody back.
  messages.clear();
  std::unique_ptr<TDataFolder> next;
  EXPECT_EQ(ClaimDataFolder(next, folder, 10), TFolderClaim::Claimed);
  EXPECT_TRUE(messages.empty());
}

// The running program's window, minimised and behind another one, comes to the front; the
// second start says so on standard error only and shows no box.
TEST_F(TStartUpTest, ASecondStartBringsTheRunningWindowToTheFrontAndEndsWithOneLine) {
  StartAndShow();  // which claims the folder, as the running program has
  const QString folder = QDir::currentPath();
  const TShowRequests requests(folder, [] { BringWindowToFront(frmSafes); });
  ASSERT_TRUE(requests.IsListening());
  QWidget other;
  other.show();
  other.activateWindow();
  frmSafes->showMinimized();
  QCoreApplication::processEvents();
  ASSERT_NE(QApplication::activeWindow(), frmSafes);

  // The second start waits for its answer, which the first gives from its event loop.
  std::unique_ptr<TDataFolder> second;
  std::atomic<bool> done{false};
  TFolderClaim claim = TFolderClaim::Claimed;
  testing::internal::CaptureStderr();
  std::thread start([&] {
    claim = ClaimDataFolder(second, folder, 10);
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  start.join();
  const std::string said = testing::internal::GetCapturedStderr();
  QCoreApplication::processEvents();

  EXPECT_EQ(claim, TFolderClaim::ShownElsewhere);
  // Once, at the end (the test's own window system may warn that it cannot raise a window).
  const std::string line = ShownElsewhereLine(folder).toStdString() + "\n";
  EXPECT_EQ(said.find(line) + line.size(), said.size()) << said;
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(second);
  EXPECT_FALSE(frmSafes->isMinimized());
  EXPECT_EQ(QApplication::activeWindow(), frmSafes);
}

// A running program that hangs (its event loop stopped, as here) answers nothing: after the
// short wait the second start tells who holds the folder, as when nobody listens.
TEST_F(TStartUpTest, ASecondStartWhoseRunningProgramHangsSaysTheFolderIsInUse) {
  const QString folder = QDir::currentPath();
  TDataFolderLock first(folder);
  ASSERT_TRUE(first.TryLock());
  int shown = 0;
  const TShowRequests requests(folder, [&shown] { ++shown; });
  ASSERT_TRUE(requests.IsListening());

  std::unique_ptr<TDataFolder> second;
  QElapsedTimer waited;
  waited.start();
  EXPECT_EQ(ClaimDataFolder(second, folder, 10, 300), TFolderClaim::Refused);
  EXPECT_GE(waited.elapsed(), 300);
  EXPECT_LT(waited.elapsed(), 2000);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, TMsgKind::Error);
  EXPECT_TRUE(messages[0].text.contains(QStringLiteral("is in use by")));
  EXPECT_EQ(shown, 0);
}

TEST_F(TStartUpTest, AnUnfinishedMoveToAnotherPassphraseStopsTheStartWithHowToFinishIt) {
  WriteThreeSafes();
  WriteBytes(QString::fromLatin1(RekeyJournalName), "QMKSAFES.DAT\n");
  ASSERT_TRUE(RekeyUnfinished(QDir::currentPath()));
  std::unique_ptr<TDataFolder> claimed;
  EXPECT_EQ(ClaimDataFolder(claimed, QDir::currentPath(), 10), TFolderClaim::Refused);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.left(40), RekeyUnfinishedMessage(QDir::currentPath()).left(40));
}

}  // namespace
