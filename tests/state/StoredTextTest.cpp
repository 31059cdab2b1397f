// Trimming, upper-casing, the characters no stored text may hold and how a message names
// one.

#include "state/StoredText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

QString S(const char16_t* text) {
  return QString::fromUtf16(text);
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

// The characters as text and as the files' bytes are trimmed alike: codes 0 to 32 only.
TEST(TextRules, TextsAndBytesAreTrimmedAlike) {
  const struct {
    const char16_t* text;
    const char16_t* trimmed;
  } cases[] = {
      {u"\u00a0pw\u00a0", u"\u00a0pw\u00a0"},  // no-break space
      {u"\u2003pw\u3000", u"\u2003pw\u3000"},  // other blanks of Unicode
      {u"\u007fpw\u007f", u"\u007fpw\u007f"},  // DEL is code 127
      {u"\u0085pw", u"\u0085pw"},
      {u" \u0001\u001f\u0020pw\t\r\n ", u"pw"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimText(S(c.text)), S(c.trimmed)) << CodePointName(S(c.text)).toStdString();
  }
  for (int code = 0; code < 256; ++code) {
    const std::string byte(1, static_cast<char>(code));
    EXPECT_EQ(TrimText("a" + byte) == "a", code <= 32) << code;
  }
}

TEST(TextRules, FirstRefusedFindsTheFirstCharacterOfEachKind) {
  const struct {
    const char16_t* text;
    TRefusal why;
    std::optional<const char16_t*> found;
  } cases[] = {
      {u"a~b~", TRefusal::Tilde, u"~"},
      {u"a|b", TRefusal::Bar, u"|"},
      {u"a~b", TRefusal::Bar, std::nullopt},
      {u"a\tb\n", TRefusal::Control, u"\t"},
      {u"line\rbreak", TRefusal::Control, u"\r"},
      {u"del\u007f", TRefusal::Control, u"\u007f"},
      {u"c1\u0085", TRefusal::Control, u"\u0085"},
      {u"c1\u0081", TRefusal::Control, u"\u0081"},  // a byte of the code page all the same
      {u"caf\u00e9 \u20ac \u00a0\u00ff", TRefusal::Control, std::nullopt},
      {u"caf\u00e9 \u20ac \u00a0\u00ff", TRefusal::NotAnsi, std::nullopt},
      {u"a\u0436\u03a9", TRefusal::NotAnsi, u"\u0436"},
      {u"x\U0001F600y", TRefusal::NotAnsi, u"\U0001F600"},  // the whole pair
      {u"rtl\u202e", TRefusal::NotAnsi, u"\u202e"},
      {u"", TRefusal::NotAnsi, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<QString> got = FirstRefused(S(c.text), c.why);
    const std::optional<QString> expected =
        c.found ? std::optional<QString>(S(*c.found)) : std::nullopt;
    EXPECT_EQ(got, expected) << CodePointName(S(c.text)).toStdString() << " kind "
                             << static_cast<int>(c.why);
  }
}

// A character that could reorder, hide or control the text around it is named by its code.
TEST(TextRules, MessagesShowOnlyCharactersThatCannotReorderOrHideTheirText) {
  const struct {
    const char16_t* character;
    const char16_t* shown;
  } cases[] = {
      {u"\u03a9", u"\u03a9"},         {u"\u2713", u"\u2713"},
      {u"\U0001F600", u"\U0001F600"}, {u"~", u"~"},
      {u"\u202e", u"U+202E"},       // right-to-left override
      {u"\u200b", u"U+200B"},       // zero-width space
      {u"\u0085", u"U+0085"},       // a C1 control
      {u"\u001b", u"U+001B"},       // escape
      {u"\u0301", u"U+0301"},       // a combining mark
      {u"\u2003", u"U+2003"},       // a blank
      {u"\U000E0041", u"U+E0041"},  // a tag character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharacterForMessage(S(c.character)), S(c.shown)) << S(c.shown).toStdString();
  }
}

}  // namespace
