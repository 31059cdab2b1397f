/*
 * Checks how settings are read from and written to an ini file. Each test works on a file in its
 * own temporary folder, so no state passes between tests. Most put raw bytes there and compare
 * what ReadSettings makes of them: a missing or oversized file gives the defaults, while a bad
 * value affects its own key alone. One test goes the other way, through WriteSettings, and
 * compares the exact bytes before reading them back.
 */
#include "state/Settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/support/Files.h"

namespace {

// Nothing is created in the folder, so every value comes from the defaults. The tests below count
// on the same numbers, such as 10 backups and 300 seconds, to recognise a fallback.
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
  EXPECT_TRUE(settings.HidePasswords);
}

TEST(SettingsTest, UnusableValuesGiveTheDefaults) {
  QTemporaryDir dir;
  const QString fileName = dir.filePath(QStringLiteral("Quillmrk.ini"));
  // One kind of bad value per key: empty, a word, a negative number, a letter. HidePasswords=no is
  // the telling one: a word does not switch a flag off, so passwords stay hidden.
  WriteFileBytes(fileName,
                 "[Settings]\nClearClipboardSeconds=\nLockIdleSeconds=soon\nKeepBackups=-4\n"
                 "LockOnScreenLock=x\nHidePasswords=no\n");
  const TSettings settings = ReadSettings(fileName);
  EXPECT_EQ(settings.ClearClipboardSeconds, 10);
  EXPECT_EQ(settings.LockIdleSeconds, 300);
  EXPECT_EQ(settings.KeepBackups, 10);
  EXPECT_TRUE(settings.LockOnScreenLock);
  EXPECT_TRUE(settings.HidePasswords);
}

TEST(SettingsTest, WritesInPlaceAddsMissingKeysAndReadsBack) {
  QTemporaryDir dir;
  const QString fileName = dir.filePath(QStringLiteral("Quillmrk.ini"));
  // The file holds what a rewrite could damage: a comment, spaces around an equals sign, an
  // unknown key, CRLF line ends, and a StayOnTop in another section that must not be taken for the
  // setting.
  WriteFileBytes(fileName,
                 "; mine\r\n[Settings]\r\nSortSafe = 0\r\nOther=keep\r\nKeepBackups=3\r\n\r\n"
                 "[Else]\r\nStayOnTop=1\r\n");
  // Every value set here differs from its default, so a key that was not written or not read back
  // shows up as a mismatch below.
  TSettings written;
  written.StayOnTop = false;
  written.SortSafe = true;
  written.PrintPassword = false;
  written.ClearClipboardSeconds = 0;
  written.LockIdleSeconds = 45;
  written.LockOnScreenLock = false;
  written.KeepBackups = 2;
  written.HidePasswords = false;
  written.GeneratorLength = 32;
  // 4 + 8 + 16 = 28, the number expected in the file.
  written.GeneratorClasses = gcDigits | gcSymbols | kLeaveOutLookAlikesBit;
  WriteSettings(fileName, written);
  // Keys already present keep their place and spacing, as in "SortSafe = 1". Missing ones follow
  // the section's last key, ahead of the blank line, and the StayOnTop under [Else] remains 1.
  EXPECT_EQ(ReadFileBytes(fileName),
            "; mine\r\n[Settings]\r\nSortSafe = 1\r\nOther=keep\r\nKeepBackups=2\r\n"
            "StayOnTop=0\r\nPrintPassword=0\r\nClearClipboardSeconds=0\r\nLockIdleSeconds=45\r\n"
            "LockOnScreenLock=0\r\nHidePasswords=0\r\nGeneratorLength=32\r\nGeneratorClasses="
            "28\r\n\r\n[Else]\r\nStayOnTop=1\r\n");
  const TSettings read = ReadSettings(fileName);
  EXPECT_EQ(read.StayOnTop, written.StayOnTop);
  EXPECT_EQ(read.SortSafe, written.SortSafe);
  EXPECT_EQ(read.PrintPassword, written.PrintPassword);
  EXPECT_EQ(read.ClearClipboardSeconds, written.ClearClipboardSeconds);
  EXPECT_EQ(read.LockIdleSeconds, written.LockIdleSeconds);
  EXPECT_EQ(read.LockOnScreenLock, written.LockOnScreenLock);
  EXPECT_EQ(read.KeepBackups, written.KeepBackups);
  EXPECT_EQ(read.HidePasswords, written.HidePasswords);
  EXPECT_EQ(read.GeneratorLength, written.GeneratorLength);
  EXPECT_EQ(read.GeneratorClasses, written.GeneratorClasses);
}

// The generator's length lies between its shortest and longest; its classes are a sum of
// 1 lower, 2 upper, 4 digits, 8 symbols and 16 for leaving out look-alikes, with at least
// one class: any other value is the default.
TEST(SettingsTest, TheGeneratorsChoicesAreBoundedByTheGenerator) {
  // Each case sets one key, so the other field holds that key's default: length 20 or classes 15.
  struct TCase {
    const char* line;
    int length;
    int classes;
  };
  // A length out of range moves to the nearer bound (7 gives 8, 51 gives 50), but a negative one
  // or a word gives 20. Classes are never adjusted: 16 names no class and 33 has an unknown bit,
  // so both give 15. 4294967297 is 2^32 + 1 and would pass as 1 if cut to 32 bits. Hexadecimal is
  // read too: 0x0C is 12.
  const TCase cases[] = {
      {"GeneratorLength=12", 12, 15},    {"GeneratorLength=7", 8, 15},
      {"GeneratorLength=0", 8, 15},      {"GeneratorLength=-3", 20, 15},
      {"GeneratorLength=51", 50, 15},    {"GeneratorLength=99999999999999999999", 50, 15},
      {"GeneratorLength=long", 20, 15},  {"GeneratorClasses=1", 20, 1},
      {"GeneratorClasses=31", 20, 31},   {"GeneratorClasses=20", 20, 20},
      {"GeneratorClasses=0", 20, 15},    {"GeneratorClasses=16", 20, 15},
      {"GeneratorClasses=32", 20, 15},   {"GeneratorClasses=33", 20, 15},
      {"GeneratorClasses=-1", 20, 15},   {"GeneratorClasses=4294967297", 20, 15},
      {"GeneratorClasses=0x0C", 20, 12}, {"GeneratorClasses=all", 20, 15},
  };
  QTemporaryDir dir;
  const QString fileName = dir.filePath(QStringLiteral("Quillmrk.ini"));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.line);
    WriteFileBytes(fileName, QByteArray("[Settings]\n") + c.line + "\n");
    const TSettings settings = ReadSettings(fileName);
    EXPECT_EQ(settings.GeneratorLength, c.length);
    EXPECT_EQ(settings.GeneratorClasses, c.classes);
  }
}

// Each count has a largest value: one above it, however it is written and however many
// digits it has, counts as the largest, never as the default and never wrapped around.
TEST(SettingsTest, CountsAboveTheirLargestValueAreTheLargest) {
  struct TCase {
    const char* key;
    const char* value;
    int expected;
  };
  // Several values are picked for where 32-bit arithmetic would go wrong. 2147484 and 4294968
  // times 1000 just pass 2^31 and 2^32, 0xFFFFFFFF would turn into -1, and 4294967297 into a
  // believable 1. Zero is kept as it is, and a negative count gives the default, not a bound.
  const TCase cases[] = {
      {"ClearClipboardSeconds", "86400", 86400},
      {"ClearClipboardSeconds", "86401", 86400},
      {"ClearClipboardSeconds", "2147484", 86400},
      {"ClearClipboardSeconds", "4294968", 86400},
      {"ClearClipboardSeconds", "2147483648", 86400},
      {"ClearClipboardSeconds", "0xFFFFFFFF", 86400},
      {"ClearClipboardSeconds", "99999999999999999999999", 86400},
      {"ClearClipboardSeconds", "0", 0},
      {"LockIdleSeconds", "86399", 86399},
      {"LockIdleSeconds", "86400", 86400},
      {"LockIdleSeconds", "86401", 86400},
      {"LockIdleSeconds", "99999999999", 86400},
      {"LockIdleSeconds", "0x80000000", 86400},
      {"KeepBackups", "1000", 1000},
      {"KeepBackups", "1001", 1000},
      {"KeepBackups", "4294967297", 1000},
      {"KeepBackups", "-1", 10},
  };
  QTemporaryDir dir;
  const QString fileName = dir.filePath(QStringLiteral("Quillmrk.ini"));
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    WriteFileBytes(fileName, QByteArray("[Settings]\n") + c.key + "=" + c.value + "\n");
    const TSettings settings = ReadSettings(fileName);
    const std::string key = c.key;
    // Any key not named here is compared with ClearClipboardSeconds, so a case for another key
    // needs its own branch.
    const int read = key == "KeepBackups"       ? settings.KeepBackups
                     : key == "LockIdleSeconds" ? settings.LockIdleSeconds
                                                : settings.ClearClipboardSeconds;
    EXPECT_EQ(read, c.expected);
  }
}

// A settings file larger than any real one is not read: the defaults, a sentence saying
// so, and the file as it was.
TEST(SettingsTest, AFileTooLargeToBeASettingsFileGivesTheDefaultsAndSaysSo) {
  QTemporaryDir dir;
  const QString fileName = dir.filePath(QStringLiteral("Quillmrk.ini"));
  WriteFileBytes(fileName, "[Settings]\nKeepBackups=3\n");
  // Starts out filled, so the empty text after a good read proves that ReadSettings clears it.
  QString notRead = QStringLiteral("left from before");
  EXPECT_EQ(ReadSettings(fileName, &notRead).KeepBackups, 3);
  EXPECT_EQ(notRead, QString());

  // 2^30 bytes, one GiB.
  MakeSparseFile(fileName, qint64{1} << 30);
  // Taken after the file has grown and before it is read, so a difference at the end could only
  // come from the read.
  const std::string before = FileStamp(fileName);
  const TSettings settings = ReadSettings(fileName, &notRead);
  EXPECT_EQ(settings.KeepBackups, 10);
  EXPECT_TRUE(settings.StayOnTop);
  EXPECT_TRUE(notRead.contains(fileName)) << notRead.toStdString();
  EXPECT_TRUE(notRead.contains(QStringLiteral("left as it is"))) << notRead.toStdString();
  EXPECT_EQ(FileStamp(fileName), before);
}

}  // namespace
