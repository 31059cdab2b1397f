#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/AnsiText.h"

namespace {

TEST(AnsiTextTest, EveryByteSurvivesTheRoundTrip) {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) bytes.push_back(static_cast<char>(byte));
  const QString text = AnsiToQString(bytes);
  EXPECT_EQ(text.size(), 256);
  EXPECT_FALSE(FirstNonAnsiChar(text).has_value());
  EXPECT_EQ(QStringToAnsi(text), bytes);
}

TEST(AnsiTextTest, BytesAboveAsciiFollowWindows1252) {
  struct TCase {
    unsigned char byte;
    char16_t unicode;
  };
  const TCase cases[] = {{0x80, u'\u20AC'},
                         {0x85, u'\u2026'},
                         {0x9F, u'\u0178'},
                         {0xA0, u'\u00A0'},
                         {0xE9, u'\u00E9'},
                         {0xFF, u'\u00FF'},
                         // the five codes the code page leaves open
                         {0x81, u'\u0081'},
                         {0x8D, u'\u008D'},
                         {0x8F, u'\u008F'},
                         {0x90, u'\u0090'},
                         {0x9D, u'\u009D'}};
  for (const TCase& c : cases) {
    const QString text = AnsiToQString(std::string(1, static_cast<char>(c.byte)));
    ASSERT_EQ(text.size(), 1);
    EXPECT_EQ(text[0].unicode(), c.unicode) << int{c.byte};
  }
}

TEST(AnsiTextTest, FirstNonAnsiCharFindsWhatTheCodePageCannotHold) {
  struct TCase {
    QString text;
    std::optional<char16_t> found;
  };
  const TCase cases[] = {
      {QString(), std::nullopt},
      {QStringLiteral(u"caf\u00E9 \u20AC5 \u2026"), std::nullopt},
      {QStringLiteral(u"\u0081\u008D\u008F\u0090\u009D"), std::nullopt},
      {QStringLiteral(u"ab\u263Acd\u0416"), u'\u263A'},
      {QStringLiteral(u"x\u0080"), u'\u0080'},  // a control code whose byte holds the euro sign
      {QStringLiteral(u"\u0141\u00F3d\u017A"), u'\u0141'},
      {QStringLiteral(u"a\U0001F600"), u'\xD83D'},  // the first half of the surrogate pair
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const std::optional<QChar> found = FirstNonAnsiChar(c.text);
    ASSERT_EQ(found.has_value(), c.found.has_value());
    if (found) {
      EXPECT_EQ(found->unicode(), *c.found);
    }
  }
}

TEST(AnsiTextTest, TextWithACharacterOutsideTheCodePageIsRefused) {
  EXPECT_THROW(QStringToAnsi(QStringLiteral(u"ok \u263A")), std::invalid_argument);
}

}  // namespace
