#include "report/ReportDocument.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <string>
#include <vector>

#include "app/QuillmarkU.h"
#include "tests/support/Secrets.h"

namespace {

const QDate kToday(2024, 5, 17);

QString Short(const QDate& date) {
  return QLocale::system().toString(date, QLocale::ShortFormat);
}

SAFEINFO Account(const std::string& name, const std::string& userId, const std::string& password,
                 const std::string& url, const std::string& remarks, int day = 2, int month = 3,
                 int year = 2021) {
  return SAFEINFO{name, userId, password, url, day, month, year, remarks};
}

std::vector<QString> Lines(const QTextDocument& document) {
  std::vector<QString> lines;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    lines.push_back(block.text());
  }
  return lines;
}

QTextDocument& Built(QTextDocument& document, const SAFEINFOARRAY& accounts, bool clear,
                     const QString& safe = QStringLiteral("Home"),
                     const QString& owner = QStringLiteral("Ann")) {
  BuildReport(document, TReportInput{safe, owner, accounts, clear, kToday});
  return document;
}

TEST(PadRight, CutsOrPadsToTheWidth) {
  const struct {
    std::string text;
    int width;
    std::string expected;
  } cases[] = {{"abc", 5, "abc  "}, {"abc", 2, "ab"}, {"abc", 0, ""},   {"abc", -3, ""},
               {" ", 2, "  "},      {"", 3, "   "},   {"abc", 3, "abc"}};
  for (const auto& c : cases) {
    EXPECT_EQ(PadRight(c.text, c.width), c.expected) << c.text << " to " << c.width;
  }
}

TEST(ReportDocument, EmptySafeGivesExactlyThreeLines) {
  QTextDocument document;
  const SAFEINFOARRAY none;
  Built(document, none, true, QStringLiteral(" \tHome  "), QStringLiteral("  Ann Lee\r"));
  const std::vector<QString> expected = {
      QStringLiteral("Content of Quillmark safe 'Home' from Ann Lee"),
      QStringLiteral("(date: ") + Short(kToday) + QStringLiteral(")"), QString()};
  EXPECT_EQ(Lines(document), expected);
}

TEST(ReportDocument, AccountLinesFollowTheFieldsPresentAndThePasswordChoice) {
  const SAFEINFOARRAY accounts = {
      Account("Bank", "ann", "pin12", "https://bank.example", "card in drawer", 9, 12, 2023),
      Account("Mail", " bob ", "a-very-long-password", "", ""),
      Account("Shop", "", "x", "", "gift list"),
  };
  const QString header = QStringLiteral("Content of Quillmark safe 'Home' from Ann");
  const QString date = QStringLiteral("(date: ") + Short(kToday) + QStringLiteral(")");
  const QString modified1 = QStringLiteral("  Modified.: ") + Short(QDate(2023, 12, 9));
  const QString modified2 = QStringLiteral("  Modified.: ") + Short(QDate(2021, 3, 2));
  const auto expected = [&](const QString& pw1, const QString& pw2, const QString& pw3) {
    return std::vector<QString>{header,
                                date,
                                QString(),
                                QStringLiteral("Account : Bank"),
                                QStringLiteral("  Userid...: ann"),
                                QStringLiteral("  Password.: ") + pw1,
                                QStringLiteral("  URL......: https://bank.example"),
                                QStringLiteral("  Remarks..: card in drawer"),
                                modified1,
                                QStringLiteral(" "),
                                QStringLiteral("Account : Mail"),
                                QStringLiteral("  Userid...:  bob "),
                                QStringLiteral("  Password.: ") + pw2,
                                modified2,
                                QStringLiteral(" "),
                                QStringLiteral("Account : Shop"),
                                QStringLiteral("  Userid...: "),
                                QStringLiteral("  Password.: ") + pw3,
                                QStringLiteral("  Remarks..: gift list"),
                                modified2,
                                QStringLiteral(" ")};
  };
  QTextDocument document;
  EXPECT_SECRET_EQ(Lines(Built(document, accounts, true)),
                   expected(QStringLiteral("pin12"), QStringLiteral("a-very-long-password"),
                            QStringLiteral("x")));
  const QString masked = QStringLiteral("********");
  EXPECT_SECRET_EQ(Lines(Built(document, accounts, false)), expected(masked, masked, masked));
}

TEST(ReportDocument, LinesCarryTheirCharacterAndParagraphFormats) {
  const SAFEINFOARRAY accounts = {Account("Bank", "ann", "pin", "https://bank.example", "notes"),
                                  Account("Mail", "bob", "pw", "", "")};
  QTextDocument document;
  Built(document, accounts, true);
  const double indent = PointsToLayoutPixels(68);
  ASSERT_GT(indent, 68.0);  // points are larger than pixels at every usual resolution
  const struct {
    bool bold;
    double points;
    bool hanging;
  } expected[] = {
      {true, 10, false},  // header
      {false, 8, false},  // date
      {false, 8, false},  // empty line
      {true, 8, false},   // Account : Bank
      {false, 8, false},  // Userid
      {false, 8, false},  // Password
      {false, 8, false},  // URL
      {false, 8, true},   // Remarks
      {false, 8, false},  // Modified
      {false, 8, false},  // separator
      {true, 8, false},   // Account : Mail
      {false, 8, false},  // Userid
      {false, 8, false},  // Password
      {false, 8, false},  // Modified
      {false, 8, false},  // separator
  };
  ASSERT_EQ(document.blockCount(), static_cast<int>(std::size(expected)));
  int i = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++i) {
    const QString where = QStringLiteral("line %1").arg(i);  // its text may be a password
    // The characters of the line, or, for an empty line, the format it would type in.
    const QTextCharFormat chars =
        block.text().isEmpty() ? block.charFormat() : block.begin().fragment().charFormat();
    EXPECT_EQ(chars.fontWeight() == QFont::Bold, expected[i].bold) << where.toStdString();
    EXPECT_DOUBLE_EQ(chars.fontPointSize(), expected[i].points) << where.toStdString();
    EXPECT_FALSE(chars.fontItalic() || chars.fontUnderline() || chars.fontStrikeOut());
    EXPECT_EQ(block.begin().atEnd() || block.begin().fragment().text() == block.text(), true)
        << "one format per line: " << where.toStdString();
    const QTextBlockFormat paragraph = block.blockFormat();
    EXPECT_DOUBLE_EQ(paragraph.leftMargin(), expected[i].hanging ? indent : 0.0)
        << where.toStdString();
    EXPECT_DOUBLE_EQ(paragraph.textIndent(), expected[i].hanging ? -indent : 0.0)
        << where.toStdString();
  }
}

std::string LongRemarks() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "words ";
  return text;
}

// Laid out narrow, long remarks wrap and continue 68 points right of where they
// began. The indent is also measured in characters of the 8-pt monospaced text
// beside it, which holds only when its pixels stand for points as the font's do.
TEST(ReportDocument, LongRemarksWrapWithTheHangingIndent) {
  const SAFEINFOARRAY accounts = {Account("Bank", "ann", "pin", "", LongRemarks())};
  QTextDocument document;
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::Monospace);
  courier.setPixelSize(13);
  document.setDefaultFont(courier);
  Built(document, accounts, true);
  document.setTextWidth(400);
  ASSERT_GT(document.size().height(), 0);  // lays it out

  QFont large = courier;
  large.setPixelSize(1000);
  const double advancePerPoint = QFontMetricsF(large).horizontalAdvance(QLatin1Char('x')) / 1000;
  const double expectedIndentInCharacters = 68 / (8 * advancePerPoint);
  double characterWidth = 0;
  int wrappedBlocks = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextLayout* layout = block.layout();
    ASSERT_NE(layout, nullptr);
    if (block.text().startsWith(QStringLiteral("  Userid...: "))) {
      characterWidth = layout->lineAt(0).naturalTextWidth() / block.text().size();
    }
    if (!block.text().startsWith(QStringLiteral("  Remarks..: "))) {
      EXPECT_EQ(layout->lineCount(), 1) << "line " << block.blockNumber();
      continue;
    }
    ++wrappedBlocks;
    ASSERT_GE(layout->lineCount(), 3);
    ASSERT_GT(characterWidth, 0);
    const double first = layout->lineAt(0).x();
    for (int line = 1; line < layout->lineCount(); ++line) {
      const double indent = layout->lineAt(line).x() - first;
      EXPECT_NEAR(indent, PointsToLayoutPixels(68), 0.5);
      // Screen fonts round to whole pixels, so allow 5%; pixels taken for points would be 25%
      // short.
      EXPECT_NEAR(indent / characterWidth, expectedIndentInCharacters,
                  0.05 * expectedIndentInCharacters);
    }
  }
  EXPECT_EQ(wrappedBlocks, 1);
}

TEST(ReportDocument, DatesAreShortLocalDatesOrTheRawNumbersWhenNoCalendarDate) {
  const struct {
    int day, month, year;
    QString expected;
  } cases[] = {
      {9, 12, 2023, Short(QDate(2023, 12, 9))},      {29, 2, 2024, Short(QDate(2024, 2, 29))},
      {31, 2, 2024, QStringLiteral("31-02-2024")},   {29, 2, 2023, QStringLiteral("29-02-2023")},
      {0, 0, 0, QStringLiteral("00-00-0000")},       {5, 13, 2020, QStringLiteral("05-13-2020")},
      {-1, 7, 99999, QStringLiteral("-1-07-99999")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReportDateText(c.day, c.month, c.year), c.expected)
        << c.day << "." << c.month << "." << c.year;
  }
  const SAFEINFOARRAY damaged = {Account("Bank", "ann", "pin", "", "", 31, 2, 2024)};
  QTextDocument document;
  const std::vector<QString> lines = Lines(Built(document, damaged, false));
  ASSERT_EQ(lines.size(), 3u + 5u);
  EXPECT_EQ(lines[6], QStringLiteral("  Modified.: 31-02-2024"));
}

}  // namespace
