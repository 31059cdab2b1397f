// How tests compare secrets: exactly, and a failure that names the lengths and the first
// difference but never holds the text.

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "storage/QuillmarkFileAccessU.h"
#include "tests/support/Secrets.h"

namespace {

const std::string kSecret = "Tr0ub4dor&3-horse";

// The pieces come from kSecret and from texts it is compared with, so neither side may show up in
// the message. A fatal failure here ends this helper, not the calling test.
void ExpectHidden(const testing::AssertionResult& result, const std::string& detail) {
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find(detail), std::string::npos) << message;
  for (const std::string piece : {"Tr0ub", "horse", "Tr0ub4dor&3-horsE", "battery"}) {
    EXPECT_EQ(message.find(piece), std::string::npos) << "a failure showed part of the secret";
  }
}

TEST(SecretComparisonTest, AFailureTellsLengthsAndWhereTheyDifferButNoText) {
  // Where one text is the start of the other, the first difference is the length of the shorter:
  // 17 for the one ending in battery, 0 for the empty one.
  const struct {
    std::string other;
    std::string detail;
  } cases[] = {
      {"Tr0ub4dor&3-horsE", "17 and 17 bytes long, first different at byte 16 (from 0)"},
      {"Tr0ub4dor&3-horse battery", "17 and 25 bytes long, first different at byte 17"},
      {"", "17 and 0 bytes long, first different at byte 0"},
  };
  for (const auto& c : cases) {
    ExpectHidden(SecretsEqual("a", "b", kSecret, c.other), c.detail);
  }
  ExpectHidden(SecretsEqual("a", "b", QString::fromStdString(kSecret), QStringLiteral("Tr0ub4")),
               "17 and 6 UTF-16 units long, first different at UTF-16 unit 6");
  // This failure arises when the secrets are equal, and it may not show them either.
  ExpectHidden(SecretsDiffer("a", "b", kSecret, kSecret.c_str()), "a and b are the same secret");
}

TEST(SecretComparisonTest, TheComparisonIsExactForEveryKindOfText) {
  EXPECT_SECRET_EQ(kSecret, kSecret.c_str());
  EXPECT_SECRET_EQ(QByteArray::fromStdString(kSecret), kSecret);
  EXPECT_SECRET_EQ(QStringLiteral("caf\u00e9"), "caf\xc3\xa9");  // UTF-8 beside Qt text
  // A lone E9 byte is the accented letter in Latin-1 but is not valid UTF-8, so it may not match.
  EXPECT_FALSE(SecretsEqual("a", "b", QStringLiteral("caf\u00e9"), "caf\xe9"));
  // The zero byte counts as text: four bytes against two, where a C string comparison would stop
  // after pw and find them equal.
  EXPECT_FALSE(SecretsEqual("a", "b", std::string("pw\0x", 4), "pw"));
  SAFEENTRY safe;
  safe.SafePassword = "Tr0ub4dor&3";
  EXPECT_SECRET_EQ(safe.SafePassword, std::string("Tr0ub4dor&3"));
  EXPECT_SECRET_NE(safe.SafePassword, "Tr0ub4dor&4");
  EXPECT_SECRET_EQ(std::optional<std::string>(kSecret), kSecret);
  // An optional without a value is not treated as empty text; it fails with a message of its own.
  ExpectHidden(SecretsEqual("a", "b", std::optional<std::string>(), kSecret), "a holds no text");
}

TEST(SecretComparisonTest, ListsCompareItemByItemAndNameTheItem) {
  const std::vector<std::string> row = {"Mail", kSecret};
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_SECRET_EQ(row, (std::vector<std::string>{"Mail", kSecret}));
  ExpectHidden(SecretsEqual("row", "expected", row, std::vector<std::string>{"Mail", "Tr0ub"}),
               "row[1] and expected[1] are different secrets: 17 and 5 bytes long");
  // Lists of different length fail on their counts, even though the first items are equal.
  ExpectHidden(SecretsEqual("row", "expected", row, std::vector<std::string>{"Mail"}),
               "row and expected hold 2 and 1 items");
  const QStringList lines = {QStringLiteral("Mail"), QString::fromStdString(kSecret)};
  EXPECT_SECRET_EQ(lines, lines);
  ExpectHidden(SecretsEqual("a", "b", lines, QStringList{QStringLiteral("Mail"), QString()}),
               "a[1] and b[1] are different secrets: 17 and 0 UTF-16 units long");
}

}  // namespace
