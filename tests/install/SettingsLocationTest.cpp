// Where the settings file goes: beside the program only in a folder the build marked as
// its own and this user's; an installed program, whoever runs it and whether or not it
// may write its folder, keeps them in the user's config folder, under one folder name
// whatever the running program calls itself.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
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
  }
  void TearDown() override {
    if (previousConfigHome_.isEmpty()) {
      qunsetenv("XDG_CONFIG_HOME");
    } else {
      qputenv("XDG_CONFIG_HOME", previousConfigHome_);
    }
  }

  // Where the settings of an installed program go.
  QString ConfigFolder() const { return Path(QStringLiteral("config/Quillmark - by Orvanto")); }
  QString UserFile() const { return QDir(ConfigFolder()).filePath(QStringLiteral("Quillmrk.ini")); }
  QString Path(const QString& name) const { return folder_.filePath(name); }

  // A program folder name, made, with a build's marker naming settingsFolder if given.
  QString ProgramFolder(const QString& name, const char* settingsFolder = nullptr) const {
    const QString folder = Path(name);
    EXPECT_TRUE(QDir().mkpath(folder));
    if (settingsFolder != nullptr) {
      QFile marker(QDir(folder).filePath(QString::fromLatin1(BuildSettingsMarker)));
      EXPECT_TRUE(marker.open(QIODevice::WriteOnly));
      marker.write(settingsFolder);
    }
    return folder;
  }

  QTemporaryDir folder_;
  QByteArray previousConfigHome_;
};

// The case the settings went into an installed program's folder: the folder may be
// written (by root, or after an install into a folder of the user's), yet nothing marks
// it as a build's.
TEST_F(TSettingsLocationTest, AWritableProgramFolderWithoutTheBuildsMarkerIsNoPlaceForSettings) {
  const QString program = ProgramFolder(QStringLiteral("inst/lib/quillmark"));
  ASSERT_TRUE(QFileInfo(program).isWritable());
  EXPECT_EQ(SettingsFileIn(program), UserFile());
  EXPECT_FALSE(QFile::exists(QDir(program).filePath(QStringLiteral("Quillmrk.ini"))));
}

TEST_F(TSettingsLocationTest, ABuildKeepsItsSettingsWhereItsMarkerSays) {
  struct TCase {
    const char* marker;
    const char* expected;  // relative to the test's folder; nullptr: the user's file
  };
  const TCase cases[] = {
      {".\n", "build/app/Quillmrk.ini"},
      {"", "build/app/Quillmrk.ini"},
      {"../gui\n", "build/gui/Quillmrk.ini"},
      {"  ../gui  \r\nmore lines\n", "build/gui/Quillmrk.ini"},
      {"../no-such-folder\n", nullptr},
      {"../gui/Quillmrk.ini\n", nullptr},  // names a file, not a folder
  };
  ProgramFolder(QStringLiteral("build/gui"));
  QFile(Path(QStringLiteral("build/gui/Quillmrk.ini"))).open(QIODevice::WriteOnly);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.marker);
    QDir(Path(QStringLiteral("build/app"))).removeRecursively();
    const QString program = ProgramFolder(QStringLiteral("build/app"), c.marker);
    EXPECT_EQ(SettingsFileIn(program), c.expected ? Path(c.expected) : UserFile());
  }
}

TEST_F(TSettingsLocationTest, AMarkedFolderThatIsNotTheUsersOwnIsNoPlaceForSettings) {
  const QString program = ProgramFolder(QStringLiteral("program"), ".\n");
  if (geteuid() == 0) {
    // Root's settings never go into another user's folder.
    ASSERT_EQ(chown(QFile::encodeName(program).constData(), 65534, 65534), 0);
  } else {
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
  }
  const QString fileName = SettingsFileIn(program);
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(fileName, UserFile());
}

TEST_F(TSettingsLocationTest, AMissingProgramFolderSendsTheSettingsToTheConfigFolder) {
  EXPECT_EQ(SettingsFileIn(Path(QStringLiteral("no-such-folder"))), UserFile());
  EXPECT_TRUE(QDir(ConfigFolder()).exists()) << "the config folder is made when missing";
  EXPECT_FALSE(QDir(Path(QStringLiteral("no-such-folder"))).exists());
}

// quillmark-cli finds the window program's settings without taking its name.
TEST_F(TSettingsLocationTest, TheUsersFileDoesNotDependOnTheNameOfTheRunningProgram) {
  const QString ownName = QCoreApplication::applicationName();
  for (const char* name : {"quillmark-cli", "Quillmark - by Orvanto", "install_tests"}) {
    SCOPED_TRACE(name);
    QCoreApplication::setApplicationName(QString::fromLatin1(name));
    EXPECT_EQ(SettingsFileIn(Path(QStringLiteral("no-such-folder"))), UserFile());
  }
  QCoreApplication::setApplicationName(ownName);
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
