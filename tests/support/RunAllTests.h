#pragma once

// Runs the program's tests, and ends the run, failed, at the first test whose set-up for
// the whole program or for its suite failed. Gtest would go on and mark every test skipped,
// which ctest counts as passed.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace qmk_test_run {

class TFailedSetUpEndsTheRun : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& test) override {
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    const bool suiteFailed = run.current_test_suite() != nullptr &&
                             run.current_test_suite()->ad_hoc_test_result().Failed();
    if (!run.ad_hoc_test_result().Failed() && !suiteFailed) return;
    std::printf("[  FAILED  ] the set-up before %s.%s failed; no test runs\n",
                test.test_suite_name(), test.name());
    std::fflush(nullptr);
    // Exiting here keeps gtest from reporting the tests as skipped.
    std::_Exit(EXIT_FAILURE);
  }
};

}  // namespace qmk_test_run

// Before the application object of a program that draws: offscreen, unless told otherwise.
inline void DrawOffscreenUnlessTold() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Once the application object is made: named as the window program names itself, then
// gtest's arguments read and every test run.
inline int RunAllTestsAsTheProgram(int& argc, char** argv) {
  QCoreApplication::setApplicationName(QStringLiteral("Quillmark - by Orvanto"));
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new qmk_test_run::TFailedSetUpEndsTheRun);
  return RUN_ALL_TESTS();
}
