#include "desktop/FolderWatcher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Short, so that the tests are quick; a burst's steps come closer than this.
constexpr int kQuietMs = 250;
constexpr int kStepMs = 50;

void WriteInPlace(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// As a sync tool puts a new version in place: a temporary file renamed over the old one.
void ReplaceByRename(const QString& path, const QByteArray& bytes) {
  const QString temporary = path + QStringLiteral(".~syncing");
  WriteInPlace(temporary, bytes);
  ASSERT_EQ(
      std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()),
      0);
}

// A folder with two data files and a file that is not followed; a watcher on the files
// whose names end in ".DAT", recording what it tells and when.
class FolderWatcherTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    WriteInPlace(Path("QMKAAAAA.DAT"), "one");
    WriteInPlace(Path("QMKSAFES.DAT"), "directory");
    WriteInPlace(Path("notes.txt"), "not followed");
    watcher_ = std::make_unique<TFolderWatcher>(
        folder_.path(), [](const QString& name) { return name.endsWith(QStringLiteral(".DAT")); },
        kQuietMs);
    QObject::connect(watcher_.get(), &TFolderWatcher::Changed, [this](const QString& name) {
      told_.push_back(name.toStdString());
      if (!firstToldAfterMs_) firstToldAfterMs_ = clock_.elapsed();
    });
    clock_.start();
  }

  QString Path(const char* name) const {
    return QDir(folder_.path()).filePath(QLatin1String(name));
  }

  // What was told until the folder had been quiet for a good while, in name order; the
  // record starts afresh.
  std::vector<std::string> ToldAfterQuiet() {
    QTest::qWait(3 * kQuietMs);
    std::vector<std::string> told = told_;
    std::sort(told.begin(), told.end());
    told_.clear();
    firstToldAfterMs_.reset();
    return told;
  }

  QTemporaryDir folder_;
  std::unique_ptr<TFolderWatcher> watcher_;
  std::vector<std::string> told_;
  QElapsedTimer clock_;
  std::optional<qint64> firstToldAfterMs_;
};

TEST_F(FolderWatcherTest, TellsEachFileThatChangedOnceAfterItsBurst) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<void()> act;
    Names told;
  };
  const std::vector<Case> cases = {
      {"written in place",
       [this] { WriteInPlace(Path("QMKAAAAA.DAT"), "written"); },
       {"QMKAAAAA.DAT"}},
      {"replaced by a rename",
       [this] { ReplaceByRename(Path("QMKAAAAA.DAT"), "three"); },
       {"QMKAAAAA.DAT"}},
      {"replaced five times in a row",
       [this] {
         for (int step = 0; step < 5; ++step) {
           ReplaceByRename(Path("QMKAAAAA.DAT"), QByteArray("burst ") + char('0' + step));
           QTest::qWait(kStepMs);
         }
       },
       {"QMKAAAAA.DAT"}},
      {"two files in one burst",
       [this] {
         ReplaceByRename(Path("QMKSAFES.DAT"), "directory 2");
         ReplaceByRename(Path("QMKBBBBB.DAT"), "new safe");
       },
       {"QMKBBBBB.DAT", "QMKSAFES.DAT"}},
      {"removed", [this] { QFile::remove(Path("QMKBBBBB.DAT")); }, {"QMKBBBBB.DAT"}},
      {"a followed file that came and went within the burst, and files not followed",
       [this] {
         WriteInPlace(Path("QMKCCCCC.DAT"), "passing");
         WriteInPlace(Path("notes.txt"), "changed");
         ReplaceByRename(Path("notes.txt"), "replaced");
         QTest::qWait(kStepMs);
         QFile::remove(Path("QMKCCCCC.DAT"));
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(ToldAfterQuiet(), c.told);
  }
}

TEST_F(FolderWatcherTest, WaitsForQuietBeforeItTells) {
  // The burst lasts longer than the quiet time: nothing is told while it goes on.
  qint64 lastStepAt = 0;
  for (int step = 0; step < 8; ++step) {
    WriteInPlace(Path("QMKAAAAA.DAT"), QByteArray("step ") + char('0' + step));
    lastStepAt = clock_.elapsed();
    QTest::qWait(kStepMs);
  }
  ASSERT_TRUE(QTest::qWaitFor([this] { return !told_.empty(); }, 10 * kQuietMs));
  // Qt's coarse timers may fire up to 5% early.
  EXPECT_GE(*firstToldAfterMs_ - lastStepAt, kQuietMs * 9 / 10);
  EXPECT_EQ(ToldAfterQuiet(), std::vector<std::string>{"QMKAAAAA.DAT"});
}

TEST_F(FolderWatcherTest, FollowsTheFileThatARenamePutInPlace) {
  // A write in place of the file that took the name shows in no folder event: only the
  // watch on that file sees it. Someone still reading the old file keeps it alive, so
  // that the watch on it is not dropped by itself.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    QFile reader(Path("QMKAAAAA.DAT"));
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    ReplaceByRename(Path("QMKAAAAA.DAT"), QByteArray("renamed ") + char('0' + round));
    EXPECT_EQ(ToldAfterQuiet(), std::vector<std::string>{"QMKAAAAA.DAT"});
    WriteInPlace(Path("QMKAAAAA.DAT"), QByteArray("then written in place ") + char('0' + round));
    EXPECT_EQ(ToldAfterQuiet(), std::vector<std::string>{"QMKAAAAA.DAT"});
  }
}

TEST_F(FolderWatcherTest, FollowsAFileMadeAfterTheWatchBegan) {
  ReplaceByRename(Path("QMKBBBBB.DAT"), "made");
  EXPECT_EQ(ToldAfterQuiet(), std::vector<std::string>{"QMKBBBBB.DAT"});
  WriteInPlace(Path("QMKBBBBB.DAT"), "written in place");
  EXPECT_EQ(ToldAfterQuiet(), std::vector<std::string>{"QMKBBBBB.DAT"});
}

}  // namespace
