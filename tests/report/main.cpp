#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

#include "app/QuillmarkU.h"
#include "platform/widgets/Application.h"

// The report reads the application state and the main window's labels,
// so the main window exists as in the program; it runs in a folder of its own,
// with its own settings file, and without a display.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  TApplication app(argc, argv);
  QTemporaryDir folder;
  if (!folder.isValid() || !QDir::setCurrent(folder.path())) return 2;
  SetSettingsFileName(folder.filePath(QStringLiteral("Quillmrk.ini")));
  frmSafes = new TfrmSafes;
  const int result = RUN_ALL_TESTS();
  delete frmSafes;
  frmSafes = nullptr;
  return result;
}
