// A new safe's file name, and how the typed texts become its directory entry.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "state/SafeEntry.h"
#include "tests/support/Records.h"
#include "tests/support/Secrets.h"

namespace {

// Hands out the given letters in order, starting over once they run out. The position sits behind
// a shared pointer, so copies of the source go on with one sequence. An empty list would divide by
// zero.
TLetterSource Scripted(std::vector<int> letters) {
  auto next = std::make_shared<std::size_t>(0);
  return [letters, next] { return letters[(*next)++ % letters.size()]; };
}

// Takes capitals only: A is 0 and Z is 25.
std::vector<int> LettersOf(const std::string& five) {
  std::vector<int> letters;
  for (char c : five) letters.push_back(c - 'A');
  return letters;
}

}  // namespace

TEST(SafeFileNames, AreDrawnAgainWhileUsedByAnEntryOrAFileOrTheDirectory) {
  // The second name is in small letters, so a drawn BBBBB is refused only if case is ignored.
  const QUILLMARKSARRAY safes = {MakeSafe("a", "", "QMKAAAAA.DAT", "X"),
                                 MakeSafe("b", "", "qmkbbbbb.dat", "X")};
  const auto exists = [](const std::string& name) { return name == "QMKCCCCC.DAT"; };
  struct TCase {
    // SAFESAAAAACCCCCZYXWV is four draws: the directory's own name, an entry's, an existing
    // file's, then the free ZYXWV.
    std::string draws;  // five letters per drawn name
    std::string expected;
  };
  const TCase cases[] = {
      {"DDDDD", "QMKDDDDD.DAT"},
      {"AAAAADDDDD", "QMKDDDDD.DAT"},
      {"BBBBBEEEEE", "QMKEEEEE.DAT"},
      {"CCCCCFFFFF", "QMKFFFFF.DAT"},
      {"SAFESAAAAACCCCCZYXWV", "QMKZYXWV.DAT"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(NewSafeFileName(safes, exists, Scripted(LettersOf(c.draws))), c.expected) << c.draws;
  }
  // This script yields AAAAA forever, so the search has to end by throwing instead of looping.
  EXPECT_THROW(NewSafeFileName(safes, exists, Scripted(LettersOf("AAAAA"))), std::runtime_error);
}

TEST(SafeFileNames, FromTheClockAreQmkFiveCapitalsDat) {
  const QRegularExpression pattern(QStringLiteral("^QMK[A-Z]{5}\\.DAT$"));
  std::set<std::string> seen;
  const TLetterSource letters = ClockSeededLetters();
  for (int i = 0; i < 300; ++i) {
    const std::string name = NewSafeFileName(
        {}, [](const std::string&) { return false; }, letters);
    EXPECT_TRUE(pattern.match(QString::fromStdString(name)).hasMatch()) << name;
    seen.insert(name);
  }
  // With 26^5 = 11,881,376 possible names, 300 draws seldom repeat; the bound still tolerates a
  // few.
  EXPECT_GT(seen.size(), 290u);
}

TEST(SafeEntry, KeepsTheNameAndOwnerAsTypedTheFileNameUpperCasedAndTodaysDate) {
  SAFEENTRY entry = MakeSafe("old", "old", "QMKOLD00.DAT", "OLD", 1, 1, 2000);
  // The last two texts differ only in case, which shows that the fourth is the one stored.
  const TSafeFields fields{QStringLiteral(" Caf\u00e9 & Co "), QStringLiteral("Ann"),
                           QStringLiteral("pa\u00dfwort"), QStringLiteral("PA\u00dfWORT")};
  StoreSafeFields(fields, "qmkabcde.dat", QDate(2026, 12, 16), entry);
  // The outer spaces stay, and é becomes the single byte E9.
  EXPECT_EQ(entry.SafeName.str(), " Caf\xe9 & Co ");
  EXPECT_EQ(entry.SafeOwner.str(), "Ann");
  EXPECT_EQ(entry.FileName.str(), "QMKABCDE.DAT");
  EXPECT_SECRET_EQ(entry.SafePassword.str(), "PA\xdfWORT") << "the stored password differs";
  EXPECT_EQ(entry.Day, 16);
  EXPECT_EQ(entry.Month, 12);
  EXPECT_EQ(entry.Year, 2026);
}
