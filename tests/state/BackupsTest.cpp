#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ctime>
#include <functional>

#include "state/Backups.h"
#include "state/DataFolder.h"
#include "storage/QuillmarkFileAccessU.h"
#include "tests/platform/FileSizeLimit.h"
#include "tests/support/Files.h"

namespace {

QUILLMARKSARRAY SafesNamed(int count, const std::string& prefix) {
  QUILLMARKSARRAY safes(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    SAFEENTRY& safe = safes[static_cast<std::size_t>(i)];
    safe.SafeName = prefix + std::to_string(i);
    safe.SafeOwner = "owner";
    safe.FileName = "QMK" + std::to_string(10000 + i) + ".DAT";
    safe.Day = 1;
    safe.Month = 2;
    safe.Year = 2020;
    safe.SafePassword = "PW";
  }
  return safes;
}

std::string FirstSafeName(const QString& path) {
  QUILLMARKSARRAY safes;
  const TReadResult result = ReadSafesFileResult(QFile::encodeName(path).toStdString(), safes);
  if (!result.Ok() || safes.empty()) return "(unreadable)";
  std::string name(safes[0].SafeName.view());
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

void SetTime(const QString& path, std::int64_t ns) {
  const timespec times[2] = {{0, UTIME_OMIT}, {ns / 1'000'000'000, ns % 1'000'000'000}};
  ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

std::int64_t Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec * std::int64_t{1'000'000'000} + now.tv_nsec;
}

constexpr std::int64_t kDayNs = 86'400LL * 1'000'000'000;

mode_t ModeOf(const QString& path) {
  struct stat info {};
  stat(QFile::encodeName(path).constData(), &info);
  return info.st_mode & 07777;
}

class TBackupsTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return QDir(folder.path()).filePath(name); }
  // Reads and writes the directory through the data folder, which keeps keep backups.
  TWriteResult Write(const std::string& prefix, int count = 1, int keep = 0) {
    TDataFolder data(folder.path(), keep);
    QUILLMARKSARRAY read;
    data.ReadSafes(read);
    return data.WriteSafes(SafesNamed(count, prefix));
  }

  QTemporaryDir folder;
};

TEST_F(TBackupsTest, EachReplacedVersionIsKeptUnderItsTimeAndTheNewestAreKept) {
  const mode_t oldMask = umask(0);
  for (const char* version : {"v0-", "v1-", "v2-", "v3-", "v4-"}) {
    ASSERT_TRUE(Write(version, 1, 3).ok);
  }
  umask(oldMask);

  const std::vector<TBackup> backups = ListBackups(folder.path(), "QMKSAFES.DAT");
  ASSERT_EQ(backups.size(), 3u);
  // Newest first, each the version before the next write.
  EXPECT_EQ(FirstSafeName(backups[0].path), "v3-0");
  EXPECT_EQ(FirstSafeName(backups[1].path), "v2-0");
  EXPECT_EQ(FirstSafeName(backups[2].path), "v1-0");
  EXPECT_EQ(FirstSafeName(Path("QMKSAFES.DAT")), "v4-0");

  const QRegularExpression name("^QMKSAFES\\.DAT\\.\\d{8}-\\d{6}(-[2-9])?$");
  for (const TBackup& backup : backups) {
    EXPECT_TRUE(name.match(backup.name).hasMatch()) << backup.name.toStdString();
    EXPECT_EQ(ModeOf(backup.path), 0600u) << backup.name.toStdString();
  }
  EXPECT_EQ(ModeOf(Path("backups")), 0700u);
}

TEST_F(TBackupsTest, NamesTakenInTheSameSecondGetANumber) {
  ASSERT_TRUE(Write("a").ok);
  TBackup first, second, third;
  ASSERT_TRUE(ParseBackupName(QFileInfo(KeepBackup(Path("QMKSAFES.DAT"), 10)).fileName(), first));
  ASSERT_TRUE(ParseBackupName(QFileInfo(KeepBackup(Path("QMKSAFES.DAT"), 10)).fileName(), second));
  ASSERT_TRUE(ParseBackupName(QFileInfo(KeepBackup(Path("QMKSAFES.DAT"), 10)).fileName(), third));
  if (first.stamp != third.stamp) GTEST_SKIP() << "the clock passed a second between the backups";
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(first.name, "QMKSAFES.DAT." + first.stamp);
  EXPECT_EQ(second.name, "QMKSAFES.DAT." + first.stamp + "-2");
  EXPECT_EQ(third.name, "QMKSAFES.DAT." + first.stamp + "-3");
}

TEST_F(TBackupsTest, ADeletedFileIsKept) {
  TDataFolder data(folder.path(), 10);
  ASSERT_TRUE(data.WriteAccounts("QMK00001.DAT", {}).ok);
  ASSERT_TRUE(data.RemoveSafeFile("QMK00001.DAT", {}).ok);
  EXPECT_FALSE(QFile::exists(Path("QMK00001.DAT")));
  EXPECT_EQ(ListBackups(folder.path(), "QMK00001.DAT").size(), 1u);
}

// The older versions of an unreadable file may be the only good ones left: nothing that
// would replace it, and so prune its backups, is done.
TEST_F(TBackupsTest, TheBackupsOfAProtectedFileAreNeverPruned) {
  for (const char* version : {"a", "b", "c", "d", "e"}) ASSERT_TRUE(Write(version, 1, 10).ok);
  ASSERT_EQ(ListBackups(folder.path()).size(), 4u);
  QFile damaged(Path("QMKSAFES.DAT"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write(QByteArray(40, 'x'));
  damaged.close();

  TDataFolder data(folder.path(), 1);
  QUILLMARKSARRAY safes;
  ASSERT_TRUE(data.ReadSafes(safes).LostSomething());
  EXPECT_FALSE(data.WriteSafes(SafesNamed(1, "f")).ok);
  EXPECT_FALSE(data.Restore(ListBackups(folder.path())[0]).ok);
  EXPECT_EQ(ListBackups(folder.path()).size(), 4u);
}

TEST_F(TBackupsTest, KeepZeroMakesNoneAndRemovesNone) {
  for (const char* version : {"a", "b", "c"}) ASSERT_TRUE(Write(version, 1, 2).ok);
  ASSERT_TRUE(Write("d", 1, 0).ok);
  EXPECT_EQ(ListBackups(folder.path()).size(), 2u);
}

// A backup that cannot be made stops the write, and the old file stays as it was.
TEST_F(TBackupsTest, AFailedBackupStopsTheWrite) {
  struct TFault {
    const char* name;
    std::function<bool(const QString& backups)> arrange;  // false: cannot be arranged here
  };
  const std::vector<TFault> faults = {
      {"the backups folder cannot be made",
       [](const QString& backups) {
         QFile blocker(backups);
         return blocker.open(QIODevice::WriteOnly);
       }},
      {"no room for a copy on another file system",
       [](const QString& backups) {
         // The file lies on another file system, behind a link: no hard link, so the old
         // file is copied, and the copy runs into the file size limit below.
         static QTemporaryDir elsewhere(QStringLiteral("/dev/shm/qmk-backups-XXXXXX"));
         const QString file = QFileInfo(backups).dir().filePath(QStringLiteral("QMKSAFES.DAT"));
         const QString moved = QDir(elsewhere.path()).filePath(QStringLiteral("QMKSAFES.DAT"));
         QFile::remove(moved);
         return elsewhere.isValid() && QFile::rename(file, moved) && QFile::link(moved, file);
       }},
  };
  for (const TFault& fault : faults) {
    SCOPED_TRACE(fault.name);
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    ASSERT_TRUE(Write("old", 300).ok);  // larger than the limit below
    if (!fault.arrange(Path("backups"))) {
      ADD_FAILURE() << "cannot arrange the fault";
      continue;
    }
    TWriteResult result;
    {
      TFileSizeLimit limit(4096);
      ASSERT_TRUE(limit.Active());
      result = Write("new", 1, 10);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("No backup of QMKSAFES.DAT"), std::string::npos)
        << result.message;
    EXPECT_EQ(FirstSafeName(Path("QMKSAFES.DAT")), "old0");
    EXPECT_TRUE(ListBackups(folder.path()).empty());
  }
}

// The newest backup is the one made last, whatever the local time in the names says and
// whatever times the older ones were given elsewhere; the oldest by that order are pruned.
TEST_F(TBackupsTest, TheBackupMadeLastIsTheNewestWhateverTheNamesSay) {
  struct TCase {
    const char* name;
    std::function<void(const std::vector<TBackup>& newestFirst)> arrange;
  };
  const std::vector<TCase> cases = {
      {"the clock went back: the older backups are named later",
       [](const std::vector<TBackup>& backups) {
         for (std::size_t i = 0; i < backups.size(); ++i) {
           const QString later = QStringLiteral("QMKSAFES.DAT.29991231-23595%1").arg(9 - i);
           ASSERT_TRUE(
               QFile::rename(backups[i].path, QFileInfo(backups[i].path).dir().filePath(later)));
         }
       }},
      {"the newest came from a machine whose clock runs a day ahead",
       [](const std::vector<TBackup>& backups) { SetTime(backups[0].path, Now() + kDayNs); }},
      {"a copy gave every backup one time, an hour ahead",
       [](const std::vector<TBackup>& backups) {
         const std::int64_t ahead = Now() + kDayNs / 24;
         for (const TBackup& backup : backups) SetTime(backup.path, ahead);
       }},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    QDir(Path("backups")).removeRecursively();
    for (const char* version : {"v0-", "v1-", "v2-", "v3-"}) ASSERT_TRUE(Write(version, 1, 3).ok);
    test.arrange(ListBackups(folder.path(), "QMKSAFES.DAT"));

    ASSERT_TRUE(Write("v4-", 1, 3).ok);
    const std::vector<TBackup> backups = ListBackups(folder.path(), "QMKSAFES.DAT");
    ASSERT_EQ(backups.size(), 3u);
    EXPECT_EQ(FirstSafeName(backups[0].path), "v3-0");
    EXPECT_EQ(FirstSafeName(backups[1].path), "v2-0");
    EXPECT_EQ(FirstSafeName(backups[2].path), "v1-0");
  }
}

// The clock went back into a second that already has a backup: the new one takes the next
// free number, and is still the newest.
TEST_F(TBackupsTest, ANameAnOlderBackupHasGetsTheNextNumber) {
  ASSERT_TRUE(Write("old").ok);
  const QByteArray bytes = ReadFileBytes(Path("QMKSAFES.DAT"));
  QDir().mkpath(Path("backups"));
  const QDateTime now = QDateTime::currentDateTime();
  QStringList taken;
  for (int second = 0; second < 3; ++second) {
    const QString name =
        "QMKSAFES.DAT." + now.addSecs(second).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    WriteFileBytes(Path("backups/" + name), bytes);
    SetTime(Path("backups/" + name), Now() - kDayNs);
    taken << name;
  }
  ASSERT_TRUE(Write("new").ok);
  const QString made = QFileInfo(KeepBackup(Path("QMKSAFES.DAT"), 10)).fileName();
  EXPECT_TRUE(taken.contains(made.chopped(2))) << made.toStdString();
  EXPECT_TRUE(made.endsWith("-2")) << made.toStdString();
  const std::vector<TBackup> backups = ListBackups(folder.path(), "QMKSAFES.DAT");
  ASSERT_EQ(backups.size(), 4u);
  EXPECT_EQ(backups[0].name, made);
  EXPECT_EQ(FirstSafeName(backups[0].path), "new0");
}

// A "backups" that is no private folder of its own: a link or a file is refused with a
// sentence and nothing is written; a folder open to others is made private.
TEST_F(TBackupsTest, TheBackupsFolderIsARealFolderMadePrivate) {
  struct TCase {
    const char* name;
    std::function<void(const QString& backups, const QString& elsewhere)> arrange;
    const char* refusal;  // nullptr: the write goes on
  };
  const std::vector<TCase> cases = {
      {"a link to a folder anyone may write",
       [](const QString& backups, const QString& elsewhere) {
         chmod(QFile::encodeName(elsewhere).constData(), 0777);
         ASSERT_TRUE(QFile::link(elsewhere, backups));
       },
       "is a symbolic link"},
      {"a dangling link",
       [](const QString& backups, const QString& elsewhere) {
         ASSERT_TRUE(QFile::link(elsewhere + "/planted", backups));
       },
       "is a symbolic link"},
      {"a regular file",
       [](const QString& backups, const QString&) { WriteFileBytes(backups, "in the way"); },
       "is not a folder"},
      {"a folder anyone may write",
       [](const QString& backups, const QString&) {
         ASSERT_TRUE(QDir().mkdir(backups));
         chmod(QFile::encodeName(backups).constData(), 0777);
       },
       nullptr},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    QTemporaryDir elsewhere;
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    ASSERT_TRUE(Write("old").ok);
    const QByteArray old = ReadFileBytes(Path("QMKSAFES.DAT"));
    test.arrange(Path("backups"), elsewhere.path());
    const TWriteResult result = Write("new", 1, 10);
    if (test.refusal == nullptr) {
      EXPECT_TRUE(result.ok) << result.message;
      EXPECT_EQ(ModeOf(Path("backups")), 0700u);
      EXPECT_EQ(ListBackups(folder.path()).size(), 1u);
      continue;
    }
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message.rfind("No backup of QMKSAFES.DAT could be kept: " +
                                       Path("backups").toStdString() + " " + test.refusal,
                                   0),
              0u)
        << result.message;
    EXPECT_EQ(result.message.back(), '.') << result.message;
    EXPECT_EQ(ReadFileBytes(Path("QMKSAFES.DAT")), old);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
  }
}

}  // namespace
