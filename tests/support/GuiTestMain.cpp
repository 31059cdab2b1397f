// The main of every test program that shows widgets: the application object that turns an
// error escaping an event handler into a box, drawn offscreen without a display.

#include "tests/support/RunAllTests.h"
#include "widgets/Application.h"

int main(int argc, char** argv) {
  DrawOffscreenUnlessTold();
  TApplication application(argc, argv);
  return RunAllTestsAsTheProgram(argc, argv);
}
