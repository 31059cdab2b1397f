// The main of every test program without widgets: an application object, which the
// locale-aware sort and Qt's file code want.

#include <QCoreApplication>

#include "tests/support/RunAllTests.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  return RunAllTestsAsTheProgram(argc, argv);
}
