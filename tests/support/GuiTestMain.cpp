// The main of every test program that shows widgets: the application object that turns an
// error escaping an event handler into a box, drawn offscreen without a display.

#include <gtest/gtest.h>

#include <QtGlobal>

#include "tests/support/RunAllTests.h"
#include "widgets/Application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Quillmark - by Orvanto"));
  testing::InitGoogleTest(&argc, argv);
  return RunAllTestsFailingOnSetUp();
}
