#include <gtest/gtest.h>

#include "platform/widgets/Application.h"

int main(int argc, char** argv) {
  // No display is needed: the windows are drawn offscreen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Quillmark - by Orvanto"));
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
