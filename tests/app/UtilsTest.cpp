// PadRight and the fitting of labels.

#include <QLabel>

#include "app/QuillmarkU.h"
#include "state/StoredText.h"
#include "tests/support/AppTestSupport.h"
#include "widgets/WidgetFactories.h"

TEST(PadRight, CutsOrPadsToTheWidth) {
  struct TCase {
    std::string text;
    int width;
    std::string expected;
  };
  const TCase cases[] = {
      {"abc", 5, "abc  "}, {"abc", 2, "ab"}, {"abc", 0, ""},    {"abc", -3, ""},
      {" ", 2, "  "},      {"", 3, "   "},   {"abc", 3, "abc"},
  };
  for (const TCase& c : cases) EXPECT_EQ(PadRight(c.text, c.width), c.expected);
}

TEST(FittedLabelRect, GrowsOnlyWhereTheTextNeedsRoomAwayFromItsAlignedEdge) {
  QLabel label(QStringLiteral("A text of some width"));
  const QSize needed = label.sizeHint();
  const QRect roomy(10, 20, needed.width() + 30, needed.height() + 4);
  const QRect narrow(100, 20, needed.width() - 20, needed.height());
  struct TCase {
    Qt::Alignment align;
    QRect design;
    QRect expected;
  };
  const TCase cases[] = {
      {Qt::AlignLeft, roomy, roomy},
      {Qt::AlignRight, roomy, roomy},
      {Qt::AlignLeft, narrow, QRect(100, 20, needed.width(), needed.height())},
      {Qt::AlignRight, narrow, QRect(80, 20, needed.width(), needed.height())},
      {Qt::AlignHCenter, narrow, QRect(90, 20, needed.width(), needed.height())},
      {Qt::AlignLeft, QRect(0, 5, needed.width(), 2), QRect(0, 5, needed.width(), needed.height())},
  };
  for (const TCase& c : cases) {
    label.setAlignment(c.align | Qt::AlignTop);
    EXPECT_EQ(FittedLabelRect(&label, c.design), c.expected) << int(c.align);
  }
}
