#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "widgets/ClickLabel.h"
#include "widgets/Shape.h"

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
  EXPECT_EQ(clicked.count(), 1);
  // Pressed inside, released outside: no click.
  QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 8));
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(300, 8));
  EXPECT_EQ(clicked.count(), 1);
}

TEST(ShapeTest, PaintsFillAndOnepixelOutline) {
  const struct {
    QColor pen;
    QColor edge;
  } cases[] = {{Qt::black, Qt::black}, {QColor(), Qt::white}};
  for (const auto& c : cases) {
    TShape shape(nullptr, Qt::white, c.pen);
    shape.resize(20, 10);
    const QImage image = shape.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), c.edge);
    EXPECT_EQ(image.pixelColor(19, 9), c.edge);
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(10, 5), QColor(Qt::white));
    EXPECT_TRUE(shape.testAttribute(Qt::WA_TransparentForMouseEvents));
  }
}

}  // namespace
