// The dialogs work on the application state and read the main window's grids, so the
// main window exists as in the program, for the whole test program: in a folder of its
// own, with its own settings file, which shows passwords in clear, as the windows are
// designed (the tests of masked passwords mask them themselves).

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "app/QuillmarkU.h"
#include "tests/support/Files.h"

namespace {

class TMainWindowEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(folder_->isValid());
    ASSERT_TRUE(QDir::setCurrent(folder_->path()));
    const QString settings = folder_->filePath(QStringLiteral("Quillmrk.ini"));
    WriteFileBytes(settings, "[Settings]\r\nHidePasswords=0\r\n");
    SetSettingsFileName(settings);
    frmSafes = new TfrmSafes;
  }
  void TearDown() override {
    delete frmSafes;
    frmSafes = nullptr;
    folder_.reset();
  }

 private:
  std::unique_ptr<QTemporaryDir> folder_;
};

[[maybe_unused]] testing::Environment* const kMainWindow =
    testing::AddGlobalTestEnvironment(new TMainWindowEnvironment);

}  // namespace
