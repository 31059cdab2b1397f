// The main of the desktop services' tests: a GUI application without widgets, drawn
// offscreen without a display.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QtGlobal>

#include "tests/support/RunAllTests.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Quillmark - by Orvanto"));
  testing::InitGoogleTest(&argc, argv);
  return RunAllTestsFailingOnSetUp();
}
