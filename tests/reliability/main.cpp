#include <gtest/gtest.h>

#ifdef QMK_RELIABILITY_GUI
#include "platform/widgets/Application.h"
#else
#include <QCoreApplication>
#endif

int main(int argc, char** argv) {
#ifdef QMK_RELIABILITY_GUI
  // The main window's tests need the application object that turns errors into boxes.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
#else
  QCoreApplication application(argc, argv);
#endif
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
