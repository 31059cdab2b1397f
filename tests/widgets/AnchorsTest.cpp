/*
 * Checks that controls follow their parent's size by their anchors, and come back exactly when the
 * size does. Each control starts at the same place in a panel of the design size, is given its
 * anchors, and is compared with worked-out geometry after a resize. A hidden parent needs a call
 * to apply the anchors.
 */
#include "widgets/Anchors.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

const QRect kDesign(100, 20, 50, 30);
const QSize kDesignPanel(574, 107);

// A panel of the design size inside a shown window, so resizes are delivered at once.
class AnchorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(800, 400);
    panel_ = new QWidget(&window_);
    panel_->setGeometry(QRect(QPoint(0, 0), kDesignPanel));
    window_.show();
  }
  QWidget* Anchored(unsigned anchors, QRect design = kDesign) {
    auto* control = new QWidget(panel_);
    control->setGeometry(design);
    SetAnchors(control, anchors);
    return control;
  }
  QWidget window_;
  QWidget* panel_ = nullptr;
};

struct AnchorCase {
  unsigned anchors;
  QRect grown;  // at a panel 100 wider and 50 higher
};

// An anchor on the right alone moves the control, 100 + 100 = 200; anchors on both sides stretch
// it, 50 + 100 = 150. With none the centre goes to 146.8, 51.4, which less half the size, 25 and
// 15, rounds to 122, 36.
const AnchorCase kCases[] = {
    {akLeft | akTop, QRect(100, 20, 50, 30)},
    {akLeft | akRight | akTop, QRect(100, 20, 150, 30)},
    {akRight | akTop, QRect(200, 20, 50, 30)},
    {akLeft | akTop | akBottom, QRect(100, 20, 50, 80)},
    {akLeft | akBottom, QRect(100, 70, 50, 30)},
    {akRight | akBottom, QRect(200, 70, 50, 30)},
    {akLeft | akTop | akRight | akBottom, QRect(100, 20, 150, 80)},
    // Neither side: the centre keeps its relative place (125 * 674 / 574, 35 * 157 / 107).
    {0, QRect(122, 36, 50, 30)},
};

TEST_F(AnchorsTest, EachCombinationFollowsTheParent) {
  for (const AnchorCase& c : kCases) {
    QWidget* control = Anchored(c.anchors);
    panel_->resize(kDesignPanel + QSize(100, 50));
    EXPECT_EQ(control->geometry(), c.grown) << "anchors " << c.anchors;
    panel_->resize(kDesignPanel);
    EXPECT_EQ(control->geometry(), kDesign) << "anchors " << c.anchors;
    delete control;
  }
}

// The opening slide narrows the panel step by step to almost nothing; the
// closing one widens it again. Every control must end where it started.
TEST_F(AnchorsTest, ShrinkingToNothingAndBackLeavesNoDrift) {
  std::vector<QWidget*> controls;
  for (const AnchorCase& c : kCases) controls.push_back(Anchored(c.anchors));
  for (int round = 0; round < 3; ++round) {
    // Widths run from 574 down to 34, then 0, then up to 660. Placing each step from the one
    // before would add up rounding errors and lose the sizes cut off at 0.
    for (int width = kDesignPanel.width(); width > 0; width -= 60) {
      panel_->resize(width, kDesignPanel.height());
    }
    panel_->resize(0, 0);
    for (int width = 0; width <= kDesignPanel.width() + 100; width += 60) {
      panel_->resize(width, kDesignPanel.height());
    }
    panel_->resize(kDesignPanel + QSize(100, 50));
    for (size_t i = 0; i < controls.size(); ++i) {
      EXPECT_EQ(controls[i]->geometry(), kCases[i].grown) << "anchors " << kCases[i].anchors;
    }
  }
  panel_->resize(kDesignPanel);
  for (QWidget* control : controls) EXPECT_EQ(control->geometry(), kDesign);
}

TEST_F(AnchorsTest, StretchedControlNeverGetsANegativeSize) {
  QWidget* control = Anchored(akLeft | akTop | akRight | akBottom);
  // Keeping both margins would give 50 - 564 = -514 by 30 - 97 = -67, so both sizes stop at 0.
  panel_->resize(10, 10);
  EXPECT_EQ(control->geometry().topLeft(), kDesign.topLeft());
  EXPECT_EQ(control->size(), QSize(0, 0));
}

TEST_F(AnchorsTest, ControlMovedByTheProgramKeepsItsNewPlace) {
  QWidget* control = Anchored(akRight | akBottom);
  control->setGeometry(300, 40, 60, 20);
  panel_->resize(kDesignPanel + QSize(100, 50));
  EXPECT_EQ(control->geometry(), QRect(400, 90, 60, 20));
  // Anchoring again starts from the present place, so left and top hold the control at 400, 90
  // when the panel shrinks.
  SetAnchors(control, akLeft | akTop);
  panel_->resize(kDesignPanel);
  EXPECT_EQ(control->geometry(), QRect(400, 90, 60, 20));
}

TEST(AnchorsHiddenTest, ApplyAnchorsPlacesControlsOfAHiddenParent) {
  QWidget panel;
  panel.resize(kDesignPanel);
  auto* control = new QWidget(&panel);
  control->setGeometry(kDesign);
  SetAnchors(control, akLeft | akRight | akBottom);
  panel.resize(kDesignPanel + QSize(100, 50));
  // Qt holds back the resize event of a hidden widget until it is shown, so the anchors are
  // applied by a call; showing the panel later must not move the control a second time.
  ApplyAnchors(&panel);
  EXPECT_EQ(control->geometry(), QRect(100, 70, 150, 30));
  panel.show();
  EXPECT_EQ(control->geometry(), QRect(100, 70, 150, 30));
}

}  // namespace
