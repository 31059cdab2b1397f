// Delay, PadRight and the text rules.

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include "app/QuillmarkU.h"
#include "state/QuillmarkUtilsU.h"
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

TEST(TextRules, TrimmingAndUpperCasing) {
  EXPECT_EQ(TrimText(std::string("\t a b \r\n\x01")), "a b");
  EXPECT_EQ(TrimText(std::string("  \x1f ")), "");
  EXPECT_EQ(TrimText(std::string("\xa0x\xa0")), "\xa0x\xa0");  // no-break space is kept
  EXPECT_EQ(TrimText(QStringLiteral(" \tx y\n")), QStringLiteral("x y"));
  EXPECT_EQ(UpperCaseText(std::string("az AZ \xe9\xdf 09{")), "AZ AZ \xe9\xdf 09{");
  EXPECT_EQ(UpperCaseText(QStringLiteral("stra\u00dfe \u00e9")),
            QStringLiteral("STRA\u00dfE \u00e9"));
}

TEST(Delay, WaitsAtLeastTheCountAndDispatchesEvents) {
  bool dispatched = false;
  QTimer::singleShot(0, [&] { dispatched = true; });
  QElapsedTimer clock;
  clock.start();
  Delay(30);
  EXPECT_GE(clock.elapsed(), 30);
  EXPECT_TRUE(dispatched);

  dispatched = false;
  QTimer::singleShot(0, [&] { dispatched = true; });
  clock.restart();
  Delay(-5);
  EXPECT_TRUE(dispatched);
  EXPECT_LT(clock.elapsed(), 20);

  dispatched = false;
  QTimer::singleShot(0, [&] { dispatched = true; });
  Delay(0);
  EXPECT_TRUE(dispatched);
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
