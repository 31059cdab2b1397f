#include "platform/PrivateFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/platform/FileSizeLimit.h"

namespace {

QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The entry itself, a link not followed: its type and permissions, or 0 when missing.
mode_t EntryMode(const QString& fileName) {
  struct stat info {};
  return lstat(QFile::encodeName(fileName).constData(), &info) == 0 ? info.st_mode : 0;
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
}

bool Write(const QString& fileName, const QByteArray& content, QString* reason = nullptr) {
  return WritePrivateFile(fileName, content.constData(), content.size(), reason);
}

class PrivateFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  void MakeFile(const char* name, const QByteArray& content, mode_t mode) {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
    file.close();
    ASSERT_EQ(chmod(QFile::encodeName(file.fileName()).constData(), mode), 0);
  }

  QTemporaryDir dir_;
};

TEST_F(PrivateFileTest, MakesANewFilePrivateAndReplacesTheUsersOwnWhole) {
  const QByteArray content(70000, 'n');
  QString reason;
  ASSERT_TRUE(Write(Path("new.csv"), content, &reason)) << qPrintable(reason);
  EXPECT_EQ(ReadAll(Path("new.csv")), content);
  EXPECT_EQ(EntryMode(Path("new.csv")), S_IFREG | 0600u);

  MakeFile("own.csv", "the previous version, longer than the next", 0644);
  // A second name for the old file shows that it was replaced, not written over.
  ASSERT_EQ(link(QFile::encodeName(Path("own.csv")).constData(),
                 QFile::encodeName(Path("old.csv")).constData()),
            0);
  ASSERT_TRUE(Write(Path("own.csv"), "next", &reason)) << qPrintable(reason);
  EXPECT_EQ(ReadAll(Path("own.csv")), "next");
  EXPECT_EQ(EntryMode(Path("own.csv")), S_IFREG | 0600u);
  EXPECT_EQ(ReadAll(Path("old.csv")), "the previous version, longer than the next");
  EXPECT_EQ(Entries(dir_.path()), (QStringList{"new.csv", "old.csv", "own.csv"}));
}

TEST_F(PrivateFileTest, RefusesALinkOrAnythingButARegularFileAndLeavesItAsItIs) {
  MakeFile("target.csv", "the file a link points to", 0644);
  ASSERT_TRUE(QFile::link(Path("target.csv"), Path("to-a-file")));
  ASSERT_TRUE(QFile::link(Path("missing.csv"), Path("dangling")));
  ASSERT_TRUE(QDir().mkpath(Path("folder")));
  ASSERT_EQ(mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600), 0);
  const QString shared = Path("shared");  // writable by all, as /tmp is
  ASSERT_TRUE(QDir().mkpath(shared));
  ASSERT_EQ(chmod(QFile::encodeName(shared).constData(), 01777), 0);
  ASSERT_TRUE(QFile::link(Path("target.csv"), shared + "/export.csv"));
  struct TCase {
    QString name;
    const char* reason;
  };
  const std::vector<TCase> cases = {
      {Path("to-a-file"), "it is a symbolic link"},
      {Path("dangling"), "it is a symbolic link"},
      {shared + "/export.csv", "it is a symbolic link"},
      {Path("folder"), "it is not a regular file"},
      {Path("fifo"), "it is not a regular file"},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(qPrintable(test.name));
    const QStringList entries = Entries(QFileInfo(test.name).path());
    const mode_t mode = EntryMode(test.name);
    QString reason;
    EXPECT_FALSE(Write(test.name, "the export", &reason));
    EXPECT_TRUE(reason.startsWith(QString::fromLatin1(test.reason))) << qPrintable(reason);
    EXPECT_EQ(EntryMode(test.name), mode);
    EXPECT_EQ(Entries(QFileInfo(test.name).path()), entries);
  }
  EXPECT_EQ(ReadAll(Path("target.csv")), "the file a link points to");
  EXPECT_EQ(EntryMode(Path("target.csv")), S_IFREG | 0644u);
}

TEST_F(PrivateFileTest, AFailedWriteLeavesNothingOfTheNewContent) {
  MakeFile("own.csv", "the previous version", 0644);
  for (const char* name : {"new.csv", "own.csv"}) {
    SCOPED_TRACE(name);
    const mode_t mode = EntryMode(Path(name));
    const QByteArray before = ReadAll(Path(name));
    QString reason;
    bool written = true;
    {
      TFileSizeLimit limit(64);
      ASSERT_TRUE(limit.Active());
      written = Write(Path(name), QByteArray(1000, 'n'), &reason);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(EntryMode(Path(name)), mode);
    if (mode != 0) {
      EXPECT_EQ(ReadAll(Path(name)), before);
    }
    EXPECT_EQ(Entries(dir_.path()), QStringList{"own.csv"});
  }
}

}  // namespace
