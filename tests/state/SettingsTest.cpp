#include "state/Settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/support/Files.h"

namespace {

TEST(SettingsTest, MissingFileGivesTheDefaults) {
  QTemporaryDir dir;
  const TSettings settings = ReadSettings(dir.filePath(QStringLiteral("Quillmrk.ini")));
  EXPECT_TRUE(settings.StayOnTop);
  EXPECT_FALSE(settings.SortSafe);
  EXPECT_TRUE(settings.PrintPassword);
  EXPECT_EQ(settings.ClearClipboardSeconds, 10);
  EXPECT_EQ(settings.LockIdleSeconds, 300);
  EXPECT_TRUE(settings.LockOnScreenLock);
  EXPECT_EQ(settings.KeepBackups, 10);
}

TEST(SettingsTest, UnusableValuesGiveTheDefaults) {
  QTemporaryDir dir;
  const QString fileName = dir.filePath(QStringLiteral("Quillmrk.ini"));
  WriteFileBytes(fileName,
                 "[Settings]\nClearClipboardSeconds=\nLockIdleSeconds=soon\nKeepBackups=-4\n"
                 "LockOnScreenLock=x\n");
  const TSettings settings = ReadSettings(fileName);
  EXPECT_EQ(settings.ClearClipboardSeconds, 10);
  EXPECT_EQ(settings.LockIdleSeconds, 300);
  EXPECT_EQ(settings.KeepBackups, 10);
  EXPECT_TRUE(settings.LockOnScreenLock);
}

TEST(SettingsTest, WritesInPlaceAddsMissingKeysAndReadsBack) {
  QTemporaryDir dir;
  const QString fileName = dir.filePath(QStringLiteral("Quillmrk.ini"));
  WriteFileBytes(fileName,
                 "; mine\r\n[Settings]\r\nSortSafe = 0\r\nOther=keep\r\nKeepBackups=3\r\n\r\n"
                 "[Else]\r\nStayOnTop=1\r\n");
  TSettings written;
  written.StayOnTop = false;
  written.SortSafe = true;
  written.PrintPassword = false;
  written.ClearClipboardSeconds = 0;
  written.LockIdleSeconds = 45;
  written.LockOnScreenLock = false;
  written.KeepBackups = 2;
  WriteSettings(fileName, written);
  EXPECT_EQ(ReadFileBytes(fileName),
            "; mine\r\n[Settings]\r\nSortSafe = 1\r\nOther=keep\r\nKeepBackups=2\r\n"
            "StayOnTop=0\r\nPrintPassword=0\r\nClearClipboardSeconds=0\r\nLockIdleSeconds=45\r\n"
            "LockOnScreenLock=0\r\n\r\n[Else]\r\nStayOnTop=1\r\n");
  const TSettings read = ReadSettings(fileName);
  EXPECT_EQ(read.StayOnTop, written.StayOnTop);
  EXPECT_EQ(read.SortSafe, written.SortSafe);
  EXPECT_EQ(read.PrintPassword, written.PrintPassword);
  EXPECT_EQ(read.ClearClipboardSeconds, written.ClearClipboardSeconds);
  EXPECT_EQ(read.LockIdleSeconds, written.LockIdleSeconds);
  EXPECT_EQ(read.LockOnScreenLock, written.LockOnScreenLock);
  EXPECT_EQ(read.KeepBackups, written.KeepBackups);
}

}  // namespace
