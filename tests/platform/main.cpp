#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/widgets/Application.h"

// The widgets need an application object; without a display they run offscreen.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  TApplication app(argc, argv);
  TApplication::setApplicationName(QStringLiteral("Quillmark - by Orvanto"));
  return RUN_ALL_TESTS();
}
