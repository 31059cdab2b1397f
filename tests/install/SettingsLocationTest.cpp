// Where the settings file goes: beside the program, unless the program's folder
// cannot be written (an installed program), then in the user's config folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/IniFile.h"
#include "state/SettingsLocation.h"

namespace {

class TSettingsLocationTest : public testing::Test {
 protected:
  // Each test has a configuration folder of its own, so tests may run side by side.
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    previousConfigHome_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", Path(QStringLiteral("config")).toLocal8Bit());
    ASSERT_TRUE(ConfigFolder().startsWith(Path(QStringLiteral("config/"))));
  }
  void TearDown() override {
    if (previousConfigHome_.isEmpty()) {
      qunsetenv("XDG_CONFIG_HOME");
    } else {
      qputenv("XDG_CONFIG_HOME", previousConfigHome_);
    }
  }

  static QString ConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  }
  QString Path(const QString& name) const { return folder_.filePath(name); }

  QTemporaryDir folder_;
  QByteArray previousConfigHome_;
};

TEST_F(TSettingsLocationTest, AWritableProgramFolderKeepsTheSettingsBesideTheProgram) {
  EXPECT_EQ(SettingsFileIn(folder_.path()), Path(QStringLiteral("Quillmrk.ini")));
  EXPECT_FALSE(QDir(ConfigFolder()).exists());
}

TEST_F(TSettingsLocationTest, AMissingProgramFolderSendsTheSettingsToTheConfigFolder) {
  const QString fileName = SettingsFileIn(Path(QStringLiteral("no-such-folder")));
  EXPECT_EQ(fileName, QDir(ConfigFolder()).filePath(QStringLiteral("Quillmrk.ini")));
  EXPECT_TRUE(QDir(ConfigFolder()).exists()) << "the config folder is made when missing";
  EXPECT_FALSE(QDir(Path(QStringLiteral("no-such-folder"))).exists());
}

TEST_F(TSettingsLocationTest, TheFoldersMadeForTheSettingsArePrivateWhateverTheUmask) {
  const mode_t previousMask = umask(0);
  SettingsFileIn(Path(QStringLiteral("no-such-folder")));
  umask(previousMask);
  // Every folder made from the configuration home down is the user's alone.
  for (QString folder = ConfigFolder(); folder.startsWith(Path(QStringLiteral("config")));
       folder = QFileInfo(folder).path()) {
    SCOPED_TRACE(folder.toStdString());
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
}

TEST_F(TSettingsLocationTest, AReadOnlyProgramFolderSendsTheSettingsToTheConfigFolder) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
  const QString program = Path(QStringLiteral("program"));
  ASSERT_TRUE(QDir().mkpath(program));
  ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
  const QString fileName = SettingsFileIn(program);
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(fileName, QDir(ConfigFolder()).filePath(QStringLiteral("Quillmrk.ini")));
}

TEST_F(TSettingsLocationTest, TheSettingsAreWrittenAndReadInTheConfigFolderTheSameWay) {
  const QString fileName = SettingsFileIn(Path(QStringLiteral("no-such-folder")));
  const QString section = QStringLiteral("Settings");
  {
    TIniFile settings(fileName);
    settings.WriteBool(section, QStringLiteral("StayOnTop"), false);
    settings.WriteBool(section, QStringLiteral("SortSafe"), true);
  }
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("[Settings]\nStayOnTop=0\nSortSafe=1\n"));
  const TIniFile settings(fileName);
  EXPECT_FALSE(settings.ReadBool(section, QStringLiteral("StayOnTop"), true));
  EXPECT_TRUE(settings.ReadBool(section, QStringLiteral("SortSafe"), false));
}

}  // namespace
