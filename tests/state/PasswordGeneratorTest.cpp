// The password generator: which characters it draws for each choice, that each password
// holds every chosen class, the bounds of the length, the strength it tells, and that a
// million drawn characters follow the distribution of a uniform draw.

#include "state/PasswordGenerator.h"

#include <gtest/gtest.h>

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "state/AccountRules.h"
#include "state/SecretWipe.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/Secrets.h"

namespace {

const QString kLower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
const QString kUpper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString kDigits = QStringLiteral("0123456789");
// Printable ASCII punctuation in code order, without '~' and '|'.
const QString kSymbols = QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{}");

TGeneratorOptions Options(unsigned classes, bool leaveOut = false, int length = 20,
                          const QString& added = {}) {
  TGeneratorOptions options;
  options.Classes = classes;
  options.LeaveOutLookAlikes = leaveOut;
  options.Length = length;
  options.AddedLetters = added;
  return options;
}

QString Without(QString text, const QString& left) {
  for (const QChar c : left) text.remove(c);
  return text;
}

TEST(PasswordGenerator, EachChoiceGivesItsAlphabet) {
  struct TCase {
    TGeneratorOptions options;
    QString alphabet;
  };
  const TCase cases[] = {
      {TGeneratorOptions(), kLower + kUpper + kDigits + kSymbols},
      {Options(gcLower), kLower},
      {Options(gcUpper), kUpper},
      {Options(gcDigits), kDigits},
      {Options(gcSymbols), kSymbols},
      {Options(gcLower, true), Without(kLower, QStringLiteral("l"))},
      {Options(gcUpper, true), Without(kUpper, QStringLiteral("IO"))},
      {Options(gcDigits, true), QStringLiteral("23456789")},
      {Options(gcSymbols, true), kSymbols},
      {Options(kAllGeneratorClasses, true),
       Without(kLower + kUpper + kDigits + kSymbols, QStringLiteral("lI1O0"))},
      {Options(gcUpper | gcDigits), kUpper + kDigits},
      // Added letters: only those outside ASCII that Windows-1252 holds, once, in code order.
      {Options(gcDigits, false, 20, QString::fromUtf16(u"é~aЖ€ÉßéŠ\u00a0\u0085")),
       kDigits + QString::fromUtf16(u"ÉßéŠ")},
      {Options(0, false, 20, QString::fromUtf16(u"ü")), QString::fromUtf16(u"ü")},
      {Options(0), QString()},
      {Options(0, false, 20, QStringLiteral("a1~ ")), QString()},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(GeneratorAlphabet(c.options), c.alphabet) << c.alphabet.toStdString();
    EXPECT_EQ(GeneratorOptionsProblem(c.options) == TGeneratorProblem::NoClass,
              c.alphabet.isEmpty());
  }
}

TEST(PasswordGenerator, TheLengthIsBoundedByEightAndThePasswordField) {
  EXPECT_EQ(GeneratorMaxLength(), TypedLengthLimit(TAccountField::Password));
  EXPECT_EQ(GeneratorMaxLength(), 50);
  struct TCase {
    int length;
    std::optional<TGeneratorProblem> problem;
  };
  const TCase cases[] = {{-1, TGeneratorProblem::TooShort},
                         {0, TGeneratorProblem::TooShort},
                         {7, TGeneratorProblem::TooShort},
                         {8, std::nullopt},
                         {20, std::nullopt},
                         {50, std::nullopt},
                         {51, TGeneratorProblem::TooLong},
                         {1000, TGeneratorProblem::TooLong}};
  for (const TCase& c : cases) {
    const TGeneratorOptions options = Options(kAllGeneratorClasses, false, c.length);
    EXPECT_EQ(GeneratorOptionsProblem(options), c.problem) << c.length;
    if (c.problem) {
      EXPECT_THROW(GeneratePassword(options), std::invalid_argument) << c.length;
    } else {
      QString password = GeneratePassword(options);
      EXPECT_EQ(password.size(), c.length);
      WipeText(password);
    }
  }
  EXPECT_THROW(TPasswordGenerator(Options(0)), std::invalid_argument);
}

// Short passwords with many classes miss one most often: a draw that does is drawn again.
TEST(PasswordGenerator, EveryPasswordHoldsEachChosenClassAndNothingElse) {
  const TGeneratorOptions cases[] = {
      TGeneratorOptions(),
      Options(kAllGeneratorClasses, false, 8, QString::fromUtf16(u"ß")),
      Options(kAllGeneratorClasses, true, 8),
      Options(gcDigits | gcSymbols, true, 8),
      Options(gcLower | gcUpper, false, 50),
  };
  for (const TGeneratorOptions& options : cases) {
    const std::vector<QString> groups = GeneratorGroups(options);
    const QString alphabet = GeneratorAlphabet(options);
    const TPasswordGenerator generator(options);
    for (int n = 0; n < 300; ++n) {
      QString password = generator.Generate();
      ASSERT_EQ(password.size(), options.Length);
      for (const QChar c : password) ASSERT_TRUE(alphabet.contains(c)) << alphabet.toStdString();
      for (const QString& group : groups) {
        ASSERT_TRUE(std::any_of(password.begin(), password.end(),
                                [&](QChar c) { return group.contains(c); }))
            << "a password without one of " << group.toStdString();
      }
      const TAccountFields fields{QStringLiteral("Name"), {}, password, {}, {}};
      ASSERT_FALSE(FirstAccountProblem(fields).has_value()) << "the dialog would refuse it";
      WipeText(password);
    }
  }
}

// With the lower letters and the digits, index 0 is 'a' and index 26 is '0'. The first draw
// holds no digit, so it is drawn again whole; nothing of it is kept.
TEST(PasswordGenerator, ADrawThatMissesAClassIsDrawnAgainWhole) {
  TScriptedWords source({0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 26, 4, 5, 6, 7});
  QString password = GeneratePassword(Options(gcLower | gcDigits, false, 8), source);
  EXPECT_TRUE(source.Exhausted());
  EXPECT_SECRET_EQ(password, QStringLiteral("bcd0efgh")) << "not the second draw";
  WipeText(password);
}

TEST(PasswordGenerator, TheStrengthIsLog2OfTheNumberOfPossiblePasswords) {
  // The numbers of passwords, counted exactly with integers by inclusion and exclusion
  // over the classes missed: 10^8; 52^8 - 2*26^8; ...
  struct TCase {
    TGeneratorOptions options;
    double bits;
  };
  const TCase cases[] = {
      {Options(gcDigits, false, 8), 26.575424759098899},
      {Options(gcLower | gcUpper, false, 8), 45.592202431900903},
      {TGeneratorOptions(), 130.31443243795918},
      {Options(kAllGeneratorClasses, false, 50), 326.17351445694599},
      {Options(kAllGeneratorClasses, true, 8), 50.295978220842984},
      {Options(gcDigits, false, 8, QString::fromUtf16(u"ß")), 26.768993154883956},
      {Options(kAllGeneratorClasses, false, 8, QString::fromUtf16(u"ß")), 47.308580643197547},
      {Options(0), 0},
  };
  for (const TCase& c : cases) {
    EXPECT_NEAR(GeneratorStrengthBits(c.options), c.bits, 1e-9) << c.bits;
  }
}

TEST(PasswordGenerator, TheSettingsFormKeepsTheClassesAndTheLookAlikeChoice) {
  struct TCase {
    int length;
    unsigned classes;
    TGeneratorOptions options;
  };
  const TCase cases[] = {
      {20, 15, TGeneratorOptions()},
      {12, gcLower, Options(gcLower, false, 12)},
      {8, gcDigits | kLeaveOutLookAlikesBit, Options(gcDigits, true, 8)},
      {50, 31, Options(kAllGeneratorClasses, true, 50)},
      {7, 15, Options(kAllGeneratorClasses, false, 8)},    // bounded below
      {-5, 15, Options(kAllGeneratorClasses, false, 8)},   // bounded below
      {51, 15, Options(kAllGeneratorClasses, false, 50)},  // bounded above
      {20, 0, TGeneratorOptions()},                        // no class: the defaults
      {20, kLeaveOutLookAlikesBit, TGeneratorOptions()},   // no class: the defaults
      {20, 32 | gcLower, TGeneratorOptions()},             // an unknown bit: the defaults
      {20, 0xffffffffu, TGeneratorOptions()},
  };
  for (const TCase& c : cases) {
    const TGeneratorOptions read = GeneratorOptionsFromSettings(c.length, c.classes);
    EXPECT_TRUE(read == c.options) << c.length << " " << c.classes;
    EXPECT_TRUE(GeneratorOptionsFromSettings(read.Length, GeneratorClassesSetting(read)) == read);
  }
}

// The share of characters each alphabet character has among all passwords the options
// give, every one equally likely. By symmetry every position has the same share, and
// character c of group k stands at the first position of N^(L-1) * HoldingAllBut(k) of the
// N^L * HoldingAll passwords: within a class every character is equally likely, and where
// the length leaves a class missing often its characters are a little more frequent.
QHash<QChar, double> ExpectedShares(const TGeneratorOptions& options) {
  const std::vector<QString> groups = GeneratorGroups(options);
  double total = 0;
  for (const QString& g : groups) total += static_cast<double>(g.size());
  // The share of strings of `length` that hold every group not in `done`.
  const auto holding = [&](unsigned done, int length) {
    double share = 0;
    for (unsigned missed = 0; missed < (1u << groups.size()); ++missed) {
      if ((missed & done) != 0) continue;
      double left = total;
      int sign = 1;
      for (std::size_t g = 0; g < groups.size(); ++g) {
        if ((missed & (1u << g)) != 0) {
          left -= static_cast<double>(groups[g].size());
          sign = -sign;
        }
      }
      share += sign * std::pow(left / total, length);
    }
    return share;
  };
  QHash<QChar, double> shares;
  const double all = holding(0, options.Length);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (const QChar c : groups[g]) {
      shares[c] = holding(1u << g, options.Length - 1) / all / total;
    }
  }
  return shares;
}

bool IsRefusedEverywhere(QChar c) {
  const char16_t u = c.unicode();
  return u == u'~' || u == u'|' || u <= u' ' || u == 127 || u >= 128;
}

// A million characters, from passwords of the default length with every class, and from
// short ones without look-alikes (where a class is missed most often). Pearson's statistic
// against the expected shares has one degree of freedom less than the alphabet has
// characters (92 - 1 = 91 and 87 - 1 = 86, nothing estimated from the sample). The
// threshold is the critical value at p = 1e-6 (170.05 and 163.28): a correct generator
// passes in all but one run in a million, whereas the bias of drawing a byte modulo 92, or
// of placing one character of each class and filling the rest, gives statistics in the
// thousands.
TEST(PasswordGenerator, AMillionCharactersFollowTheUniformDrawOfAPassword) {
  struct TCase {
    TGeneratorOptions options;
    double threshold;
  };
  const TCase cases[] = {{TGeneratorOptions(), 170.05},
                         {Options(kAllGeneratorClasses, true, 8), 163.28}};
  constexpr int kCharacters = 1000000;
  for (const TCase& c : cases) {
    const QHash<QChar, double> expected = ExpectedShares(c.options);
    ASSERT_EQ(expected.size(), GeneratorAlphabet(c.options).size());
    const TPasswordGenerator generator(c.options);
    QHash<QChar, int> seen;
    for (int drawn = 0; drawn < kCharacters; drawn += c.options.Length) {
      QString password = generator.Generate();
      for (const QChar ch : password) {
        ASSERT_FALSE(IsRefusedEverywhere(ch))
            << "a refused character U+" << std::hex << int{ch.unicode()};
        ++seen[ch];
      }
      WipeText(password);
    }
    double statistic = 0;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
      const double wanted = it.value() * kCharacters;
      const double difference = seen.value(it.key()) - wanted;
      statistic += difference * difference / wanted;
    }
    EXPECT_EQ(seen.size(), expected.size()) << "a character the alphabet does not hold";
    std::cout << "chi-square over " << expected.size() << " characters (df " << expected.size() - 1
              << "): " << statistic << ", threshold " << c.threshold << "\n";
    EXPECT_LT(statistic, c.threshold);
  }
}

}  // namespace
