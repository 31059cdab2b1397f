#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "state/Backups.h"
#include "state/Protection.h"
#include "storage/QuillmarkFileAccessU.h"
#include "tests/platform/FileSizeLimit.h"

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

mode_t ModeOf(const QString& path) {
  struct stat info {};
  stat(QFile::encodeName(path).constData(), &info);
  return info.st_mode & 07777;
}

class TBackupsTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearProtection(); }
  void TearDown() override {
    RemoveBackups();
    ClearProtection();
  }

  QString Path(const QString& name) const { return QDir(folder.path()).filePath(name); }
  TWriteResult Write(const std::string& prefix, int count = 1) {
    return WriteSafesFileResult(File(), SafesNamed(count, prefix));
  }
  std::string File() const { return QFile::encodeName(Path("QMKSAFES.DAT")).toStdString(); }

  QTemporaryDir folder;
};

TEST_F(TBackupsTest, EachReplacedVersionIsKeptUnderItsTimeAndTheNewestAreKept) {
  InstallBackups(3);
  const mode_t oldMask = umask(0);
  for (const char* version : {"v0-", "v1-", "v2-", "v3-", "v4-"}) ASSERT_TRUE(Write(version).ok);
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
  InstallBackups(10);
  ASSERT_TRUE(WriteSafeFileResult(QFile::encodeName(Path("QMK00001.DAT")).toStdString(), {}).ok);
  ASSERT_TRUE(RemoveDataFile(QFile::encodeName(Path("QMK00001.DAT")).toStdString()).ok);
  EXPECT_FALSE(QFile::exists(Path("QMK00001.DAT")));
  EXPECT_EQ(ListBackups(folder.path(), "QMK00001.DAT").size(), 1u);
}

TEST_F(TBackupsTest, TheBackupsOfAProtectedFileAreNeverPruned) {
  ASSERT_TRUE(Write("a").ok);
  ProtectSafesFile("Damaged line 1 in QMKSAFES.DAT");
  for (int i = 0; i < 4; ++i) KeepBackup(Path("QMKSAFES.DAT"), 1);
  EXPECT_EQ(ListBackups(folder.path()).size(), 4u);
}

TEST_F(TBackupsTest, KeepZeroMakesNoneAndRemovesNone) {
  InstallBackups(2);
  for (const char* version : {"a", "b", "c"}) ASSERT_TRUE(Write(version).ok);
  InstallBackups(0);
  ASSERT_TRUE(Write("d").ok);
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
         // Another file system: no hard link, so the old file is copied, and the copy
         // runs into the file size limit below.
         static QTemporaryDir elsewhere(QStringLiteral("/dev/shm/qmk-backups-XXXXXX"));
         return elsewhere.isValid() && QFile::link(elsewhere.path(), backups);
       }},
  };
  for (const TFault& fault : faults) {
    SCOPED_TRACE(fault.name);
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    RemoveBackups();
    ASSERT_TRUE(Write("old", 300).ok);  // larger than the limit below
    if (!fault.arrange(Path("backups"))) {
      ADD_FAILURE() << "cannot arrange the fault";
      continue;
    }
    InstallBackups(10);
    TWriteResult result;
    {
      TFileSizeLimit limit(4096);
      ASSERT_TRUE(limit.Active());
      result = Write("new", 1);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("No backup of QMKSAFES.DAT"), std::string::npos)
        << result.message;
    EXPECT_EQ(FirstSafeName(Path("QMKSAFES.DAT")), "old0");
    EXPECT_TRUE(ListBackups(folder.path()).empty());
  }
}

}  // namespace
