#include "dialogs/AccountChecks.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct CheckCase {
  const char* what;
  TAccountFields fields;
  std::optional<QString> message;  // none: the fields may be stored
};

QString S(const char16_t* text) {
  return QString::fromUtf16(text);
}

const QString kPasswordRequired = QStringLiteral("A password is required for each account!");
const QString kStartsWithDigit =
    QStringLiteral("Sorry, an account name may NOT start with a number!");
const QString kNameRequired = QStringLiteral("Sorry, an account name is required!");

QString TildeIn(const char* field) {
  return QStringLiteral("Sorry, no '~' character is allowed in %1!").arg(QLatin1String(field));
}
QString BarIn(const char* field) {
  return QStringLiteral("Sorry, no '|' character is allowed in %1!").arg(QLatin1String(field));
}
QString ControlIn(const char* field) {
  return QStringLiteral("Sorry, no control character (tab, line break, ...) is allowed in %1!")
      .arg(QLatin1String(field));
}
QString NonAnsiIn(const char* field, const char16_t* character) {
  return QStringLiteral("Sorry, the character '%1' in %2 cannot be stored in a safe!")
      .arg(S(character), QLatin1String(field));
}
const QString kNonAnsiInPassword =
    QStringLiteral("Sorry, the password holds a character that a safe cannot store!");

TEST(AccountChecks, FirstFailingCheckGivesItsMessage) {
  const CheckCase cases[] = {
      {"all five filled", {"Bank", "ann", "s3cret", "https://bank.example", "pin 1234"}, {}},
      {"only name and password", {"Bank", "", "x", "", ""}, {}},
      {"blanks kept as typed", {"  Bank ", " ann ", " x ", " u ", " r "}, {}},
      {"Windows-1252 letters and signs", {S(u"Caf\u00e9 \u20ac"), S(u"\u00df"), "x", "", ""}, {}},
      {"password missing", {"Bank", "ann", "", "", ""}, kPasswordRequired},
      {"password missing beats digit and '~'", {"1~", "~", "", "~", "~"}, kPasswordRequired},
      {"password of blanks only is a password", {"Bank", "", "   ", "", ""}, {}},
      {"digit first", {"7eleven", "", "x", "", ""}, kStartsWithDigit},
      {"digit first beats '~' in the name", {"0~x", "", "x", "", ""}, kStartsWithDigit},
      {"blank then digit passes", {" 7eleven", "", "x", "", ""}, {}},
      {"digit later passes", {"Bank7", "", "x", "", ""}, {}},
      {"'~' in the name", {"Ba~nk", "", "x", "", ""}, TildeIn("the account name")},
      {"'~' in the user id", {"Bank", "a~", "x", "", ""}, TildeIn("the user id")},
      {"'~' in the password", {"Bank", "", "~", "", ""}, TildeIn("the password")},
      {"'~' in the URL", {"Bank", "", "x", "~", ""}, TildeIn("the URL")},
      {"'~' in remarks", {"Bank", "", "x", "", "~"}, TildeIn("remarks")},
      {"'~' in user id and URL: user id first",
       {"Bank", "~", "x", "~", "~"},
       TildeIn("the user id")},
      {"'~' in URL and remarks: URL first", {"Bank", "", "x", "~", "~"}, TildeIn("the URL")},
      {"empty name", {"", "ann", "x", "", ""}, kNameRequired},
      {"name of blanks", {"   ", "ann", "x", "", ""}, kNameRequired},
      {"name of blank and tab", {" \t", "ann", "x", "", ""}, kNameRequired},
      {"'~' beats the empty name", {"", "", "x", "", "~"}, TildeIn("remarks")},
      {"empty name beats '|'", {"", "|", "x", "", ""}, kNameRequired},
      {"'|' in the name", {"A|B", "", "x", "", ""}, BarIn("the account name")},
      {"'|' in the user id", {"Bank", "|", "x", "", ""}, BarIn("the user id")},
      {"'|' in the password", {"Bank", "", "a|", "", ""}, BarIn("the password")},
      {"'|' in the URL", {"Bank", "", "x", "a|b", ""}, BarIn("the URL")},
      {"'|' in remarks", {"Bank", "", "x", "", "|"}, BarIn("remarks")},
      {"'~' beats '|'", {"A|B", "", "x", "", "~"}, TildeIn("remarks")},
      {"tab in the user id", {"Bank", "a\tb", "x", "", ""}, ControlIn("the user id")},
      {"line feed in remarks", {"Bank", "", "x", "", "one\ntwo"}, ControlIn("remarks")},
      {"carriage return in the password", {"Bank", "", "x\r", "", ""}, ControlIn("the password")},
      {"'|' beats a control character", {"Bank", "", "x", "", "|\t"}, BarIn("remarks")},
      {"Greek letter in the name",
       {S(u"\u03a9mega"), "", "x", "", ""},
       NonAnsiIn("the account name", u"\u03a9")},
      {"Cyrillic in the password", {"Bank", "", S(u"\u0436"), "", ""}, kNonAnsiInPassword},
      {"emoji in the URL",
       {"Bank", "", "x", S(u"a\U0001F600"), ""},
       NonAnsiIn("the URL", u"\U0001F600")},
      {"DEL in the user id", {"Bank", S(u"a\u007f"), "x", "", ""}, ControlIn("the user id")},
      {"C1 control in remarks", {"Bank", "", "x", "", S(u"\u0081")}, ControlIn("remarks")},
      {"right-to-left override named by its code",
       {S(u"evil\u202etxt"), "", "x", "", ""},
       NonAnsiIn("the account name", u"U+202E")},
      {"combining mark named by its code",
       {"Bank", "", "x", S(u"a\u0301"), ""},
       NonAnsiIn("the URL", u"U+0301")},
      {"no-break space may be stored", {S(u"\u00a0Bank"), "", S(u"x\u00a0"), "", ""}, {}},
      {"fields in order: user id before URL",
       {"Bank", "\t", "x", "|", ""},
       ControlIn("the user id")},
  };
  for (const CheckCase& c : cases) {
    const std::optional<QString> got = FirstAccountFieldError(c.fields);
    EXPECT_EQ(got.has_value(), c.message.has_value()) << c.what;
    if (got && c.message) {
      EXPECT_EQ(got->toStdString(), c.message->toStdString()) << c.what;
    }
  }
}

}  // namespace
