#include <gtest/gtest.h>

#include <random>

#include "platform/LocaleCompare.h"
#include "tests/support/LocaleGuard.h"

namespace {

TEST(LocaleCompareTest, IgnoresCaseAndFollowsTheLocale) {
  TLocaleGuard locale("en_US");
  EXPECT_EQ(AnsiCompareText("alpha", "ALPHA"), 0);
  EXPECT_LT(AnsiCompareText("Alpha", "beta"), 0);
  EXPECT_GT(AnsiCompareText("gamma", "Beta"), 0);
  // Byte order would put e-acute (0xE9) after every ASCII letter.
  EXPECT_LT(AnsiCompareText("\xE9mile", "fig"), 0);
  EXPECT_LT(AnsiCompareText("eagle", "\xE9mile"), 0);
}

TEST(LocaleCompareTest, SortKeepsALineThatStartsWithBlanksFirst) {
  TLocaleGuard locale("en_US");
  std::vector<std::string> lines = {"gamma~", "Zulu~",  "     140", "\xC9mile~",
                                    "beta~",  "Alpha~", "0800~",    "!bang~"};
  SortAnsiLines(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"     140", "!bang~", "0800~", "Alpha~", "beta~",
                                             "\xC9mile~", "gamma~", "Zulu~"}));
}

// The order of a sorted list agrees with the comparison, in the C locale too.
TEST(LocaleCompareTest, SortedOrderAgreesWithTheComparison) {
  std::mt19937 generator(42);
  const std::string letters = "aAbBeE\xE9\xC9zZ 0~";
  std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
  std::uniform_int_distribution<int> length(0, 6);
  std::vector<std::string> lines(300);
  for (std::string& line : lines) {
    for (int i = length(generator); i > 0; --i) line += letters[pick(generator)];
  }
  for (const char* name : {"C", "en_US", "de_DE", "sv_SE"}) {
    SCOPED_TRACE(name);
    TLocaleGuard locale(name);
    std::vector<std::string> sorted = lines;
    SortAnsiLines(sorted);
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      EXPECT_LE(AnsiCompareText(sorted[i - 1], sorted[i]), 0)
          << sorted[i - 1] << " / " << sorted[i];
    }
    EXPECT_LT(AnsiCompareText("apple", "Banana"), 0);
  }
}

TEST(LocaleCompareTest, SortOrderLeavesTheLinesInPlace) {
  TLocaleGuard locale("en_US");
  const std::vector<std::string> lines = {"b", "A", "c", "a"};
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  EXPECT_EQ(AnsiSortOrder(views), (std::vector<std::size_t>{1, 3, 0, 2}));
}

}  // namespace
