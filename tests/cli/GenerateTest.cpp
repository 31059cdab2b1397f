// quillmark-cli generate as a real process: passwords of the options asked for, one a line,
// their strength on standard error, and usage errors for options it cannot take. Failures
// never print a password.

#include <QDir>
#include <QString>
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/CliTestSupport.h"

namespace {

// The four groups a password can draw from: 26, 26, 10 and 30 characters, 92 in all. The entropy
// figures below depend on these sizes, so a character added to or taken from a group changes them
// too.
const std::string kLower = "abcdefghijklmnopqrstuvwxyz";
const std::string kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kDigits = "0123456789";
const std::string kSymbols = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{}";

// Splits at newlines and drops them. A last line without a newline still counts, and an empty line
// is kept as an empty string, which then fails the length check.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Works on its own copy of the text, so the shared constants stay whole. Without(kUpper, "IO")
// gives 24 letters.
std::string Without(std::string text, const std::string& left) {
  std::erase_if(text, [&](char c) { return left.find(c) != std::string::npos; });
  return text;
}

// True for an empty password as well, so the length is checked before this is called.
bool OnlyFrom(const std::string& password, const std::string& alphabet) {
  return std::all_of(password.begin(), password.end(),
                     [&](char c) { return alphabet.find(c) != std::string::npos; });
}

bool HoldsOneOf(const std::string& password, const std::string& group) {
  return password.find_first_of(group) != std::string::npos;
}

// Adds no set-up: these tests make no safes, since generate works without them.
class TGenerateTest : public TCliTest {};

TEST_F(TGenerateTest, WritesTheAskedPasswordsOneALineAndTheirStrengthOnStandardError) {
  struct TCase {
    QStringList args;
    std::size_t count;
    std::size_t length;
    std::vector<std::string> groups;
    const char* strength;
  };
  // The figures fit the base-2 logarithm of the number of passwords that hold every group, rounded
  // to the nearest whole. Eight digits out of 8 give 8 * 3 = 24, and 12 symbols out of 30 give
  // 58.9, so 59. Without lookalikes the alphabet has 25 + 24 + 8 + 30 = 87 characters: 8 *
  // log2(87) is 51.5, and leaving out the passwords that lack a group brings it to 50.3, so 50.
  const TCase cases[] = {
      {{}, 1, 20, {kLower, kUpper, kDigits, kSymbols}, "130 bits of entropy"},
      {{"--count", "40"}, 40, 20, {kLower, kUpper, kDigits, kSymbols}, "130 bits of entropy"},
      {{"--length", "8", "--no-lower", "--no-upper", "--no-symbols", "--no-lookalikes", "--count",
        "30"},
       30,
       8,
       {"23456789"},
       "24 bits of entropy"},
      {{"--no-lookalikes", "--length", "8", "--count", "100"},
       100,
       8,
       {Without(kLower, "l"), Without(kUpper, "IO"), "23456789", kSymbols},
       "50 bits of entropy"},
      {{"--length", "50", "--no-digits", "--no-symbols", "--count", "5"},
       5,
       50,
       {kLower, kUpper},
       "285 bits of entropy"},
      {{"--no-lower", "--no-upper", "--no-digits", "--length", "12"},
       1,
       12,
       {kSymbols},
       "59 bits of entropy"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    const TCliResult result = Run(QStringList{"generate"} + c.args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string alphabet;
    for (const std::string& group : c.groups) alphabet += group;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), c.count);
    for (const std::string& password : lines) {
      ASSERT_EQ(password.size(), c.length);
      ASSERT_TRUE(OnlyFrom(password, alphabet)) << "a character outside the alphabet";
      for (const std::string& group : c.groups) {
        // Each password must hold every group, not just the batch as a whole. Eight free picks
        // from the 87 characters would miss the digits in about 46 of 100 passwords, so the batch
        // of 100 shows up a generator that leaves this to chance.
        ASSERT_TRUE(HoldsOneOf(password, group)) << "no character of " << group;
      }
    }
    // The smallest space here is 8 digits out of 8, some 16.8 million passwords. Thirty of them
    // hold 435 pairs, so a repeat by pure chance comes about once in 38,000 runs.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size())
        << "a password came twice";
    // rfind with position 0 can match only at the very start, so the strength has to be the first
    // thing on standard error.
    EXPECT_EQ(result.err.rfind(c.strength, 0), 0u) << result.err;
  }
}

TEST_F(TGenerateTest, OptionsItCannotTakeAreUsageErrorsWithNothingWritten) {
  struct TCase {
    QStringList args;
    const char* told;
  };
  // The numbers lie just outside each range, 7 and 51 for the length, 0 and 10001 for the count.
  // "1e1" would be 10 to a parser of floating-point numbers and must still be refused.
  const TCase cases[] = {
      {{"--length", "7"}, "--length needs a whole number from 8 to 50"},
      {{"--length", "51"}, "--length needs a whole number from 8 to 50"},
      {{"--length", "twenty"}, "--length needs a whole number from 8 to 50"},
      {{"--length", "1e1"}, "--length needs a whole number from 8 to 50"},
      {{"--length"}, "option --length needs a value"},
      {{"--count", "0"}, "--count needs a whole number from 1 to 10000"},
      {{"--count", "-3"}, "--count needs a whole number from 1 to 10000"},
      {{"--count", "10001"}, "--count needs a whole number from 1 to 10000"},
      {{"--no-lower", "--no-upper", "--no-digits", "--no-symbols"}, "leave no characters"},
      {{"--no-letters"}, "unknown option --no-letters"},
      {{"--no-digits", "--no-digits"}, "given twice"},
      {{"20"}, "too many arguments"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    const TCliResult result = Run(QStringList{"generate"} + c.args);
    // 2 is for a command line that cannot be taken; a run that starts and then fails, as with a
    // full standard output, ends with 1.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(result.err.find(c.told), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Usage: quillmark-cli [--data DIR] generate"), std::string::npos);
  }
}

// It needs no data folder: one that does not exist, or none given, is never looked at.
TEST_F(TGenerateTest, RunsWithoutADataFolder) {
  const QString missing = QDir(root_.path()).filePath(QStringLiteral("nowhere"));
  for (const QStringList& args :
       {QStringList{"--data", missing, "generate"}, QStringList{"generate"}}) {
    const TCliResult result = RunPlain(args, CliEnvironment(home_));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Lines(result.out).size(), 1u);
  }
  // The folder must not be created on the way either.
  EXPECT_FALSE(QDir(missing).exists());
}

TEST_F(TGenerateTest, AFullStandardOutputIsAFailure) {
  // Five passwords of 20 characters and their newlines are only 105 bytes, which fit in a usual
  // output buffer. The error may therefore appear only when the buffer is flushed, and the program
  // has to notice it there.
  const TCliResult result = RunInShell({}, {"generate", "--count", "5"}, ">/dev/full");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("could not be written to standard output"), std::string::npos)
      << result.err;
}

}  // namespace
