// Where the show requests meet: a private folder of this user, one socket per data folder.

#include "desktop/ShowRequests.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Runs each test with its own temporary folder and runtime folder setting, put back after.
class TShowRequestsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.isValid());
    previousTemp_ = qgetenv("TMPDIR");
    // qgetenv gives an empty array both for an unset and for an empty variable, so this flag keeps
    // the difference for TearDown.
    hadRuntime_ = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    previousRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    temp_ = Made(QStringLiteral("temp"), 0700);
    // Moves the fallback folder into the scratch folder, so that the tests leave the usual
    // temporary folder alone.
    qputenv("TMPDIR", QFile::encodeName(temp_));
  }
  void TearDown() override {
    qputenv("TMPDIR", previousTemp_);
    if (hadRuntime_) {
      qputenv("XDG_RUNTIME_DIR", previousRuntime_);
    } else {
      qunsetenv("XDG_RUNTIME_DIR");
    }
  }

  QString Made(const QString& name, mode_t mode) const {
    const QString path = scratch_.filePath(name);
    EXPECT_TRUE(QDir().mkpath(path));
    // chmod sets exactly this mode, whereas the mode of a folder made by mkpath depends on the
    // umask.
    chmod(QFile::encodeName(path).constData(), mode);
    return path;
  }
  // The fallback folder the tests expect: for user 1000 it is quillmark-1000 inside temp_. This
  // only builds the name and creates nothing.
  QString OwnTemporaryFolder() const {
    return temp_ + QStringLiteral("/quillmark-%1").arg(getuid());
  }
  // lstat looks at a link itself, not at its target. The mask drops the file type and keeps the
  // permission, set-id and sticky bits, so comparing with 0700 is exact.
  static mode_t Mode(const QString& path) {
    struct stat info {};
    EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
  }

  QTemporaryDir scratch_;
  QString temp_;

 private:
  QByteArray previousTemp_;
  QByteArray previousRuntime_;
  bool hadRuntime_ = false;
};

TEST_F(TShowRequestsTest, TheSocketLiesInTheRuntimeFolderOnlyWhenNobodyElseMayEnterIt) {
  const QString runtime = Made(QStringLiteral("runtime"), 0700);
  const QString open = Made(QStringLiteral("open"), 0755);
  const QString link = scratch_.filePath(QStringLiteral("link"));
  ASSERT_TRUE(QFile::link(runtime, link));
  const struct {
    const char* name;
    QString runtimeFolder;  // empty: not set
    QString expectedFolder;
  } cases[] = {
      {"a private runtime folder", runtime, runtime},
      {"a runtime folder others may enter", open, OwnTemporaryFolder()},
      {"a link to a private folder", link, OwnTemporaryFolder()},
      {"a relative runtime folder", QStringLiteral("runtime"), OwnTemporaryFolder()},
      {"no runtime folder", QString(), OwnTemporaryFolder()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.runtimeFolder.isEmpty()) {
      qunsetenv("XDG_RUNTIME_DIR");
    } else {
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.runtimeFolder));
    }
    const QString path = ShowRequestSocketPath(scratch_.path());
    EXPECT_EQ(QFileInfo(path).path(), c.expectedFolder);
    // The test never makes the fallback folder, so finding it here with mode 0700 also shows that
    // ShowRequestSocketPath created it. The first fallback case creates it, the later ones find it
    // in place.
    EXPECT_EQ(Mode(c.expectedFolder), 0700u);
  }
}

TEST_F(TShowRequestsTest, AnOwnTemporaryFolderThatIsTooOpenIsMadePrivate) {
  qunsetenv("XDG_RUNTIME_DIR");
  ASSERT_TRUE(QDir().mkpath(OwnTemporaryFolder()));
  // The folder already exists with 0777, so creating it with a private mode is not enough: the
  // call has to tighten the mode that is there.
  chmod(QFile::encodeName(OwnTemporaryFolder()).constData(), 0777);
  EXPECT_EQ(QFileInfo(ShowRequestSocketPath(scratch_.path())).path(), OwnTemporaryFolder());
  EXPECT_EQ(Mode(OwnTemporaryFolder()), 0700u);
}

TEST_F(TShowRequestsTest, OneSocketPerDataFolderWhateverPathNamesIt) {
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Made(QStringLiteral("runtime"), 0700)));
  const QString data = Made(QStringLiteral("data"), 0700);
  const QString other = Made(QStringLiteral("other"), 0700);
  const QString link = scratch_.filePath(QStringLiteral("data-link"));
  ASSERT_TRUE(QFile::link(data, link));
  const QString socket = ShowRequestSocketPath(data);
  ASSERT_FALSE(socket.isEmpty());
  // The link and the path through ".." both lead to the data folder, so the socket name has to
  // come from the resolved folder and not from the text of the path.
  EXPECT_EQ(ShowRequestSocketPath(link), socket);
  EXPECT_EQ(ShowRequestSocketPath(data + QStringLiteral("/../data/")), socket);
  EXPECT_NE(ShowRequestSocketPath(other), socket);
  // The name tells nothing of the folder.
  EXPECT_FALSE(socket.contains(QStringLiteral("data")));
}

TEST_F(TShowRequestsTest, TheListeningSocketIsThisUsersAloneAndReplacesOneLeftBehind) {
  const QString runtime = Made(QStringLiteral("runtime"), 0700);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
  const QString socket = ShowRequestSocketPath(scratch_.path());
  {
    // A plain file occupies the name just as a dead socket would, and a Unix socket cannot be
    // bound to a name in use.
    QFile left(socket);  // a program killed before it could remove its socket
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
  }
  int shown = 0;
  {
    // The inner block ends the life of requests before the check that its socket is gone.
    const TShowRequests requests(scratch_.path(), [&shown] { ++shown; });
    ASSERT_TRUE(requests.IsListening());
    struct stat info {};
    ASSERT_EQ(lstat(QFile::encodeName(socket).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_uid, getuid());
    EXPECT_EQ(info.st_mode & 077, 0u) << "others may connect";
  }
  EXPECT_FALSE(QFileInfo::exists(socket)) << "the socket outlives its program";
  EXPECT_EQ(shown, 0);
}

TEST_F(TShowRequestsTest, AFileInPlaceOfTheSocketIsNoRunningProgram) {
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Made(QStringLiteral("runtime"), 0700)));
  QFile planted(ShowRequestSocketPath(scratch_.path()));
  ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
  planted.close();
  // The path exists but nothing listens there, so the mere presence of a file must not count as an
  // answer.
  EXPECT_FALSE(AskRunningProgramToShow(scratch_.path(), 2000));
}

}  // namespace
