// The main of the desktop services' tests: a GUI application without widgets, drawn
// offscreen without a display.

#include <QGuiApplication>

#include "tests/support/RunAllTests.h"

int main(int argc, char** argv) {
  DrawOffscreenUnlessTold();
  QGuiApplication application(argc, argv);
  return RunAllTestsAsTheProgram(argc, argv);
}
