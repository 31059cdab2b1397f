#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "storage/QuillmarkFileAccessU.h"
#include "storage/TextRules.h"

namespace {

using namespace qmk_storage;

// The cut of a line, and the scan the build chose, agree with SplitText and the portable
// scan for every length around 16-byte steps.
TEST(TextRulesTest, CutPiecesAgreesWithSplitText) {
  std::mt19937 generator(11);
  for (int round = 0; round < 2000; ++round) {
    std::string line(static_cast<std::size_t>(round % 70), 'a');
    for (char& c : line) c = std::bernoulli_distribution(0.2)(generator) ? '~' : 'a';
    const std::vector<std::string> expected = SplitText(line, '~');
    std::array<std::string_view, 8> pieces;
    const std::size_t count = CutPieces(line, '~', pieces);
    ASSERT_EQ(count, expected.size()) << line;
    for (std::size_t i = 0; i < std::min<std::size_t>(count, 8); ++i) {
      EXPECT_EQ(pieces[i], expected[i]) << line;
    }
    std::vector<std::size_t> chosen;
    std::vector<std::size_t> portable;
    ForEachSeparator(line, '~', [&chosen](std::size_t at) { chosen.push_back(at); });
    ForEachSeparatorPortable(line, '~', [&portable](std::size_t at) { portable.push_back(at); });
    ASSERT_EQ(chosen, portable) << line;
  }
}

TEST(TextRulesTest, DateFieldsAreDecimalNumbers) {
  struct TCase {
    std::string field;
    std::optional<int32_t> value;
  };
  const TCase cases[] = {{"01", 1},
                         {"2024", 2024},
                         {" 7", 7},
                         {"-005", -5},
                         {"", std::nullopt},
                         {"  ", std::nullopt},
                         {"7 ", std::nullopt},
                         {"0x", std::nullopt},
                         {"+1", std::nullopt},
                         {"-", std::nullopt},
                         {"1.5", std::nullopt},
                         {"99999999999", std::nullopt}};
  for (const TCase& c : cases) EXPECT_EQ(DecimalNumber(c.field), c.value) << '"' << c.field << '"';
}

TEST(TextRulesTest, TrimmingRemovesCodesUpToBlank) {
  EXPECT_EQ(Trimmed(std::string("\x01 \t a b\r\n\x1F ")), "a b");
  EXPECT_EQ(Trimmed(" \t "), "");
  EXPECT_EQ(Trimmed(std::string("\x7F"
                                "a\xA0")),
            "\x7F"
            "a\xA0");  // DEL and no-break space stay
}

}  // namespace
