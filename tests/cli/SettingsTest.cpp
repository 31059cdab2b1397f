// The settings quillmark-cli takes from Quillmark's settings file: found where an installed
// Quillmark keeps them, bounded as the window bounds them, and a file far too large to be
// a settings file told once and left alone.

#include <QDir>
#include <QElapsedTimer>

#include "CliTestSupport.h"
#include "state/Backups.h"

namespace {

class CliSettingsTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    MakeStandardFolder();
    RunInstalledCopy();
    csv_ = root_.filePath(QStringLiteral("one.csv"));
  }

  // Imports one account, a new one each time: an account already there is not imported again.
  TCliResult Import() {
    WriteFileBytes(csv_,
                   "Title,Username,Password\nShop" + QByteArray::number(++imports_) + ",ann,pw\n");
    return Run({"import", "Personal", csv_}, "secret1\n");
  }
  std::size_t BackupsOfPersonal() const { return ListBackups(data_, "QMKAAAAA.DAT").size(); }

  QString csv_;
  int imports_ = 0;
};

// A gigabyte (sparse, so it costs no disk) took a minute and two gigabytes of memory,
// read seven times over while the data folder was locked.
TEST_F(CliSettingsTest, AFileTooLargeToBeASettingsFileIsToldOnceAndLeftAsItIs) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(UserSettingsFile()).path()));
  MakeSparseFile(UserSettingsFile(), qint64{1} << 30);
  const std::string before = FileStamp(UserSettingsFile());
  QElapsedTimer clock;
  clock.start();
  const TCliResult result = Import();
  EXPECT_LT(clock.elapsed(), 10000);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string warning = "Warning: The settings file \"" + UserSettingsFile().toStdString() +
                              "\" is larger than 1 MiB, more than a settings file holds, so it "
                              "is not read. The default settings are used, and the file is left "
                              "as it is.\n";
  EXPECT_EQ(result.err, warning + "Imported 1 account into safe Personal.\n");
  EXPECT_EQ(FileStamp(UserSettingsFile()), before);
  EXPECT_EQ(BackupsOfPersonal(), 1u);  // the default KeepBackups
}

// KeepBackups above its largest value keeps the largest number, not the default ten.
TEST_F(CliSettingsTest, KeepBackupsAboveItsLargestValueIsTheLargest) {
  WriteUserSettings("[Settings]\nKeepBackups=99999999999\n");
  for (int i = 0; i < 12; ++i) {
    const TCliResult result = Import();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "Imported 1 account into safe Personal.\n");
  }
  EXPECT_EQ(BackupsOfPersonal(), 12u);
}

// The settings are the window's, not those of a file beside this program.
TEST_F(CliSettingsTest, AnInstalledCopyReadsTheUsersSettingsNotOnesBesideIt) {
  WriteUserSettings("[Settings]\nKeepBackups=0\n");
  WriteFileBytes(QFileInfo(QString::fromStdString(program_)).dir().filePath("Quillmrk.ini"),
                 "[Settings]\nKeepBackups=5\n");
  ASSERT_EQ(Import().exitCode, 0);
  EXPECT_EQ(BackupsOfPersonal(), 0u);
}

}  // namespace
