// The dialogs work on the application state and read the main window's grids, so the
// main window exists as in the program, for the whole test program: in a folder of its
// own, with its own settings file.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "app/QuillmarkU.h"

namespace {

class TMainWindowEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(folder_->isValid());
    ASSERT_TRUE(QDir::setCurrent(folder_->path()));
    SetSettingsFileName(folder_->filePath(QStringLiteral("Quillmrk.ini")));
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
