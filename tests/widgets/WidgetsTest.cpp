/*
 * Sends mouse and key events to the flat clickable controls and checks the signals, the focus and
 * the painted pixels that result. Signal spies add up clicks over a whole test, so expectations
 * are either running totals or differences from a count taken just before. The painting checks
 * grab a control into an image and probe single pixels, so the sizes set on the controls and the
 * points probed belong together. Controls created with a window as parent are deleted with it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "widgets/ClickLabel.h"
#include "widgets/Shape.h"
#include "widgets/SpeedButton.h"

namespace {

TEST(ClickLabelTest, LeftReleaseInsideClicks) {
  TClickLabel label;
  label.setText(QStringLiteral("www.example.com"));
  label.resize(190, 16);
  label.show();
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
  QSignalSpy clicked(&label, &TClickLabel::clicked);
  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 8));
  EXPECT_EQ(clicked.count(), 1);
  QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(10, 8));
  // Still 1, the total from the left click above: the right button's release must add nothing.
  EXPECT_EQ(clicked.count(), 1);
  // Pressed inside, released outside: no click.
  QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 8));
  // x = 300 lies beyond the 190 pixel wide label, yet the release is still sent to the label, so
  // it is the label's own position test that has to reject it.
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(300, 8));
  EXPECT_EQ(clicked.count(), 1);
}

// Tab reaches the flat controls, a click does not take the focus from where it is, and
// the keys that press a button press them.
TEST(KeyboardControlsTest, SpaceEnterAndReturnPressTheFocusedControl) {
  QWidget window;
  auto* button = new TSpeedButton(&window);
  auto* label = new TClickLabel(&window);
  label->setText(QStringLiteral("www.example.com"));
  window.show();
  QSignalSpy buttonClicks(button, &QToolButton::clicked);
  QSignalSpy labelClicks(label, &TClickLabel::clicked);
  // TabFocus leaves out focus by mouse click, which is what keeps the focus elsewhere when the
  // control is clicked.
  EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
  EXPECT_EQ(label->focusPolicy(), Qt::TabFocus);
  EXPECT_TRUE(button->autoRaise());

  struct TCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int clicks;
  };
  // Return on the keypad arrives as Key_Enter with KeypadModifier, and that modifier alone must
  // not spoil the press, while Control must. The three rows that expect a click give the total of
  // 3 checked after the loop.
  const TCase cases[] = {
      {Qt::Key_Space, Qt::NoModifier, 1},       {Qt::Key_Return, Qt::NoModifier, 1},
      {Qt::Key_Enter, Qt::KeypadModifier, 1},   {Qt::Key_A, Qt::NoModifier, 0},
      {Qt::Key_Return, Qt::ControlModifier, 0}, {Qt::Key_Tab, Qt::NoModifier, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
    // The spies are not cleared between rows, so each row is measured from the count before its
    // own keys.
    const qsizetype buttonBefore = buttonClicks.count();
    const qsizetype labelBefore = labelClicks.count();
    // The key goes straight to the widget named here, so neither control needs the focus first.
    QTest::keyClick(button, c.key, c.modifiers);
    QTest::keyClick(label, c.key, c.modifiers);
    EXPECT_EQ(buttonClicks.count() - buttonBefore, c.clicks);
    EXPECT_EQ(labelClicks.count() - labelBefore, c.clicks);
  }
  // Disabled, neither is pressed.
  button->setEnabled(false);
  label->setEnabled(false);
  QTest::keyClick(button, Qt::Key_Return);
  // Calls the slot directly because Qt already withholds key events from a disabled widget; this
  // reaches the enabled test inside click() itself.
  label->click();
  // The 3 clicks are those of Space, Return and Enter from the table; the disabled controls added
  // none.
  EXPECT_EQ(buttonClicks.count(), 3);
  EXPECT_EQ(labelClicks.count(), 3);
}

// The focus shows as a frame in the selection colour along the control's edge, and
// only while the control has the focus.
TEST(KeyboardControlsTest, AFocusedFlatControlShowsAFrame) {
  QWidget window;
  auto* button = new TSpeedButton(&window);
  button->setGeometry(0, 0, 57, 45);
  auto* label = new TClickLabel(&window);
  label->setText(QStringLiteral("www.example.com"));
  label->setGeometry(0, 50, 190, 16);
  auto* other = new QLineEdit(&window);
  other->setGeometry(0, 70, 100, 20);
  window.show();
  QApplication::setActiveWindow(&window);
  // A widget has the focus only in the active window, so without this wait the focus checks below
  // could run too early.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Read from the Active colour group, the same one that PaintFocusFrame uses.
  const QColor highlight = window.palette().color(QPalette::Active, QPalette::Highlight);
  for (QWidget* control : std::initializer_list<QWidget*>{button, label}) {
    SCOPED_TRACE(control->metaObject()->className());
    // Moves the focus away first; otherwise the second pass would start with the focus still on
    // the button.
    other->setFocus();
    const QImage unfocused = control->grab().toImage();
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus());
    const QImage focused = control->grab().toImage();
    // The middle of the top edge, one pixel down, which is still inside the 2 pixel wide frame:
    // (28, 1) for the 57 pixel wide button.
    const QPoint edge(control->width() / 2, 1);
    EXPECT_EQ(focused.pixelColor(edge), highlight);
    EXPECT_NE(unfocused.pixelColor(edge), highlight);
    EXPECT_EQ(focused.pixelColor(1, control->height() / 2), highlight);
  }
  // A click leaves the focus where it was.
  other->setFocus();
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_TRUE(other->hasFocus());
}

TEST(ShapeTest, PaintsFillAndOnepixelOutline) {
  // An invalid QColor as pen stands for no outline, so the white fill must then reach the edge.
  const struct {
    QColor pen;
    QColor edge;
  } cases[] = {{Qt::black, Qt::black}, {QColor(), Qt::white}};
  for (const auto& c : cases) {
    TShape shape(nullptr, Qt::white, c.pen);
    shape.resize(20, 10);
    const QImage image = shape.grab().toImage();
    // In a 20 by 10 shape, (0, 0) and (19, 9) are the outermost corner pixels, while (1, 1) must
    // already show the fill, which limits the outline to one pixel.
    EXPECT_EQ(image.pixelColor(0, 0), c.edge);
    EXPECT_EQ(image.pixelColor(19, 9), c.edge);
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(10, 5), QColor(Qt::white));
    EXPECT_TRUE(shape.testAttribute(Qt::WA_TransparentForMouseEvents));
  }
}

}  // namespace
