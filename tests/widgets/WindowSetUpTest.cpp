/*
 * Sets up one window for each frame kind and checks its type, title bar buttons, font and size. It
 * ends by checking that a picture can be found in the program's resources.
 */
#include "widgets/WindowSetUp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>

namespace {

TEST(WindowSetUpTest, EachFrameGetsItsBoxesFontAndSize) {
  struct TCase {
    const char* what;
    TWindowFrame frame;
    Qt::WindowType type;
    bool minimize;
    bool maximize;
  };
  const TCase cases[] = {
      {"main", TWindowFrame::Main, Qt::Window, true, false},
      {"fixed", TWindowFrame::Fixed, Qt::Dialog, false, false},
      {"sizeable", TWindowFrame::Sizeable, Qt::Dialog, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new window for each row, so no flag or font carries over from the row before.
    QWidget window;
    SetUpWindow(&window, c.frame, 11, QSize(300, 120));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(window.windowType(), c.type);
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    // Only the minimise and maximise boxes differ between the rows; the title and close button are
    // required of all three.
    EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimize);
    EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.maximize);
    EXPECT_FALSE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // pixelSize() is -1 for a font sized in points, so this also checks that the size was set in
    // pixels.
    EXPECT_EQ(window.font().pixelSize(), 11);
    EXPECT_EQ(window.size(), QSize(300, 120));
  }
  // The windows' buttons find their pictures.
  EXPECT_TRUE(QFile::exists(QStringLiteral(":/pictures/verify.png")));
}

}  // namespace
