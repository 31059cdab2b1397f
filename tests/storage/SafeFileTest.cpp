#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "StorageTestSupport.h"
#include "platform/LocaleCompare.h"
#include "storage/QuillmarkFileAccessU.h"
#include "tests/support/Records.h"
#include "tests/support/Secrets.h"

namespace {

using SafeFileTest = StorageTest;

// The size of this process's address space.
std::size_t VirtualMemoryBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmSize:", 0) == 0) return std::stoul(line.substr(7)) * 1024;
  }
  return 0;
}

SAFEINFO Account(const std::string& account, const std::string& userId, const std::string& password,
                 const std::string& url, int32_t day, int32_t month, int32_t year,
                 const std::string& remarks) {
  return SAFEINFO{account, userId, password, url, day, month, year, remarks};
}

std::string Blanks(std::size_t count) {
  return std::string(count, ' ');
}
std::string Padded(const std::string& text, std::size_t width) {
  return text + Blanks(width - text.size());
}

// A line of the older fixed-column layout.
std::string LegacyLine(const std::string& account, const std::string& userId,
                       const std::string& password, const std::string& date,
                       const std::string& remarks) {
  return Padded(account, 40) + Padded(userId, 20) + Padded(password, 15) + date +
         Padded(remarks, 200);
}

// Every field compared; a failure shows the records without their passwords.
void ExpectSameAccounts(const SAFEINFOARRAY& actual, const SAFEINFOARRAY& expected) {
  EXPECT_EQ(actual, expected);
}

struct TRead {
  char flag = '?';
  std::string status = "untouched";
  SAFEINFOARRAY accounts;
};

TRead Read(const std::string& path, bool sort = false) {
  TRead read;
  read.accounts = {Account("stale", "", "", "", 0, 0, 0, "")};
  ReadSafeFile(path, read.flag, read.status, read.accounts, sort);
  return read;
}

TEST_F(SafeFileTest, WritesTrimmedPiecesAfterTheVersionLine) {
  const SAFEINFOARRAY accounts = {
      Account("  Bank ", " alice\t", "\x01pw ", " ", 1, 2, 2024, "  kept as is  "),
      Account("Mail", "bob", "pw2", " https://mail.example ", 31, 12, 1999, "")};
  WriteSafeFile(Path("QMKAAAAA.DAT"), accounts);
  EXPECT_SECRET_EQ(PlainTextOf(Path("QMKAAAAA.DAT")),
                   "     140\r\n"
                   "Bank~alice~pw~~01~02~2024~  kept as is  ~\r\n"
                   "Mail~bob~pw2~https://mail.example~31~12~1999~~\r\n")
      << "the safe text differs from the layout";

  const TRead read = Read(Path("QMKAAAAA.DAT"));
  EXPECT_EQ(read.flag, '0');
  EXPECT_EQ(read.status, " ");
  ExpectSameAccounts(read.accounts,
                     {Account("Bank", "alice", "pw", "", 1, 2, 2024, "  kept as is  "),
                      Account("Mail", "bob", "pw2", "https://mail.example", 31, 12, 1999, "")});
}

TEST_F(SafeFileTest, LongAccountNamesAndRemarksAreCutOnReading) {
  const std::string name50(50, 'n');
  const std::string user50(50, 'u');
  const std::string password50(50, 'p');
  const std::string remarks250(250, 'r');
  WriteSafeFile(Path("QMKAAAAA.DAT"),
                {Account(name50, user50, password50, "", 5, 6, 2020, remarks250)});
  ExpectSameAccounts(Read(Path("QMKAAAAA.DAT")).accounts,
                     {Account(name50.substr(0, 40), user50, password50, "", 5, 6, 2020,
                              remarks250.substr(0, 200))});
}

TEST_F(SafeFileTest, SortedReadingOrdersAccountsByTheLocaleIgnoringCase) {
  TLocaleGuard locale("en_US");
  WriteSafeFile(Path("QMKAAAAA.DAT"), {Account("beta", "b", "", "", 1, 1, 2024, ""),
                                       Account("Alpha", "a", "", "", 1, 1, 2024, ""),
                                       Account("gamma", "g", "", "", 1, 1, 2024, "")});
  const TRead sorted = Read(Path("QMKAAAAA.DAT"), true);
  EXPECT_EQ(sorted.flag, '0');
  ExpectSameAccounts(sorted.accounts, {Account("Alpha", "a", "", "", 1, 1, 2024, ""),
                                       Account("beta", "b", "", "", 1, 1, 2024, ""),
                                       Account("gamma", "g", "", "", 1, 1, 2024, "")});
  const TRead unsorted = Read(Path("QMKAAAAA.DAT"), false);
  ASSERT_EQ(unsorted.accounts.size(), 3u);
  EXPECT_EQ(unsorted.accounts[0].Account, "beta");
}

// The version line stays first whatever the locale puts before blanks: here no-break
// spaces (0xA0), which the writer keeps, since trimming removes codes up to 32 only.
TEST_F(SafeFileTest, SortedReadingKeepsTheVersionLineFirst) {
  const std::string noBreakSpaces(8, '\xA0');
  const SAFEINFOARRAY accounts = {Account("beta", "b", "", "", 1, 1, 2024, ""),
                                  Account(noBreakSpaces + "Zed", "z", "", "", 2, 2, 2024, ""),
                                  Account("Alpha", "a", "", "", 3, 3, 2024, "")};
  WriteSafeFile(Path("QMKAAAAA.DAT"), accounts);
  for (const char* name : {"en_US", "de_DE", "ja_JP", "C"}) {
    SCOPED_TRACE(name);
    TLocaleGuard locale(name);
    const TRead read = Read(Path("QMKAAAAA.DAT"), true);
    EXPECT_EQ(read.flag, '0');
    EXPECT_EQ(read.status, " ");
    ASSERT_EQ(read.accounts.size(), 3u);
    std::vector<std::string> names;
    for (const SAFEINFO& account : read.accounts) names.push_back(account.Account);
    std::vector<std::string> sorted = names;
    SortAnsiLines(sorted);
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(std::count(names.begin(), names.end(), noBreakSpaces + "Zed"), 1);
  }
}

// Only the first line decides: three characters, after trimming, not below "140"
// byte by byte, mean the current layout; anything else, the older one.
TEST_F(SafeFileTest, FirstLineDecidesTheLayout) {
  const std::string accountLine = "Bank~alice~pw~~01~02~2024~~";
  struct TCase {
    std::string firstLine;
    std::string status;  // " " for the current layout
  };
  // Read by columns, the lines hold no date: the older layout shows as damaged lines.
  const std::string legacy = "Damaged line 1 and 1 more in QMKAAAAA.DAT";
  const TCase cases[] = {
      {"     140", " "}, {"140", " "},     {"150", " "},
      {" 150\t", " "},   {"abc", " "},     {"139", legacy},
      {"14", legacy},    {"1400", legacy}, {"", "Damaged line 2 in QMKAAAAA.DAT"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE("first line \"" + c.firstLine + "\"");
    WriteReferenceContainer(Path("QMKAAAAA.DAT"), c.firstLine + "\r\n" + accountLine + "\r\n");
    const TRead read = Read(Path("QMKAAAAA.DAT"));
    EXPECT_EQ(read.status, c.status);
    if (c.status == " ") {
      EXPECT_EQ(read.flag, '0');
      ExpectSameAccounts(read.accounts, {Account("Bank", "alice", "pw", "", 1, 2, 2024, "")});
    } else {
      EXPECT_EQ(read.flag, '1');
      EXPECT_TRUE(read.accounts.empty());
    }
  }
}

TEST_F(SafeFileTest, OlderLayoutIsReadWithItsPaddingAndWrittenBackCurrent) {
  WriteReferenceContainer(Path("QMKAAAAA.DAT"),
                          LegacyLine("Bank", "alice", "pw", "01022024", "  remark  ") + "\r\n" +
                              LegacyLine("Mail", "bob", "secret", "31121999", "") + "\r\n");
  const TRead read = Read(Path("QMKAAAAA.DAT"));
  EXPECT_EQ(read.flag, '0');
  const SAFEINFOARRAY padded = {Account(Padded("Bank", 40), Padded("alice", 20), Padded("pw", 15),
                                        "", 1, 2, 2024, Padded("  remark  ", 200)),
                                Account(Padded("Mail", 40), Padded("bob", 20), Padded("secret", 15),
                                        "", 31, 12, 1999, Blanks(200))};
  ExpectSameAccounts(read.accounts, padded);

  WriteSafeFile(Path("QMKAAAAA.DAT"), read.accounts);
  EXPECT_SECRET_EQ(PlainTextOf(Path("QMKAAAAA.DAT")),
                   "     140\r\n"
                   "Bank~alice~pw~~01~02~2024~" +
                       Padded("  remark  ", 200) + "~\r\n" + "Mail~bob~secret~~31~12~1999~" +
                       Blanks(200) + "~\r\n")
      << "the rewritten text differs from the current layout";
}

TEST_F(SafeFileTest, SafeWithoutAccountsIsTheVersionLineAlone) {
  WriteSafeFile(Path("QMKAAAAA.DAT"), {});
  EXPECT_SECRET_EQ(PlainTextOf(Path("QMKAAAAA.DAT")), "     140\r\n");
  const TRead read = Read(Path("QMKAAAAA.DAT"));
  EXPECT_EQ(read.flag, '0');
  EXPECT_TRUE(read.accounts.empty());
}

TEST_F(SafeFileTest, MissingFileGivesNoAccountsAndLeavesTheStatus) {
  const TRead read = Read(Path("QMKNOFIL.DAT"));
  EXPECT_EQ(read.flag, '?');
  EXPECT_EQ(read.status, "untouched");
  EXPECT_TRUE(read.accounts.empty());
}

TEST_F(SafeFileTest, ContainerWithoutLinesOrOfAnotherPassphraseGivesNoAccounts) {
  struct TCase {
    std::string bytes;
    std::string status;
  };
  WriteReferenceContainer(Path("QMKEMPTY.DAT"), "");
  const TCase cases[] = {{ReadFileBytes(Path("QMKEMPTY.DAT")), "No safe information found!"},
                         {std::string(40, 'x'), "Decryption key incorrect: QMKAAAAA.DAT"}};
  for (const TCase& c : cases) {
    WriteFileBytes(Path("QMKAAAAA.DAT"), c.bytes);
    const TRead read = Read(Path("QMKAAAAA.DAT"));
    EXPECT_EQ(read.flag, '1');
    EXPECT_EQ(read.status, c.status);
    EXPECT_TRUE(read.accounts.empty());
  }
}

// Lines without an account name are passed over.
TEST_F(SafeFileTest, LinesWithoutAccountNameArePassedOver) {
  WriteReferenceContainer(Path("QMKAAAAA.DAT"),
                          "     140\r\n~nobody~pw~~01~02~2024~~\r\n \t~x~~~01~02~2024~~\r\n\r\n"
                          "Bank~alice~pw~~01~02~2024~~\r\n");
  for (const bool sort : {false, true}) {
    const TRead read = Read(Path("QMKAAAAA.DAT"), sort);
    EXPECT_EQ(read.flag, '0');
    ExpectSameAccounts(read.accounts, {Account("Bank", "alice", "pw", "", 1, 2, 2024, "")});
  }
}

// Enough accounts for many pieces of the container, lines that straddle them and lines
// longer than a piece, read in file order and sorted.
TEST_F(SafeFileTest, LargeSafeReadsBackInFileOrderAndSorted) {
  TLocaleGuard locale("en_US");
  std::mt19937 generator(3);
  const auto text = [&generator](std::size_t low, std::size_t high) {
    std::string t(std::uniform_int_distribution<std::size_t>(low, high)(generator), 'x');
    for (char& c : t)
      c = static_cast<char>(std::uniform_int_distribution<int>('a', 'z')(generator));
    return t;
  };
  SAFEINFOARRAY accounts;
  for (int i = 0; i < 600; ++i) {
    // Names sort by their number, whatever the case of their first letter.
    const std::string name = (i % 2 ? "Acc" : "acc") + ZeroPad(i, 4) + text(0, 30);
    accounts.push_back(Account(name, text(1, 40), text(8, 20), text(0, 60), 1 + i % 28, 1 + i % 12,
                               2000 + i % 25, text(0, 180)));
  }
  accounts[100].UserId = text(9000, 9000);     // longer than a piece
  accounts[101].Remarks = text(20000, 20000);  // longer than two, read back cut
  WriteSafeFile(Path("QMKAAAAA.DAT"), accounts);
  ASSERT_GT(PlainTextOf(Path("QMKAAAAA.DAT")).size(), 5u * 8192);

  SAFEINFOARRAY expected = accounts;
  for (SAFEINFO& account : expected)
    account.Remarks.resize(std::min<std::size_t>(account.Remarks.size(), 200));
  for (const bool sort : {false, true}) {
    SCOPED_TRACE(sort ? "sorted" : "in file order");
    const TRead read = Read(Path("QMKAAAAA.DAT"), sort);
    EXPECT_EQ(read.flag, '0');
    ExpectSameAccounts(read.accounts, expected);  // file order is already the sorted order
  }
}

// Sorted reading keeps the account lines where they were decrypted and reuses the space
// of the lines between them: accounts far apart, with long runs of empty lines between
// them, come back whole.
TEST_F(SafeFileTest, AccountsBetweenLongRunsOfEmptyLinesAreReadWholeWhenSorted) {
  TLocaleGuard locale("en_US");
  const std::string empties(2 * 40000, '\n');
  std::string text = "     140\r\n";
  SAFEINFOARRAY expected;
  for (const char* name : {"delta", "Bravo", "charlie", "Alpha"}) {
    text += std::string(name) + "~user " + name + "~pw " + name + "~https://" + name +
            ".example~05~06~2021~remarks of " + name + "~\r\n" + empties;
    expected.push_back(Account(name, std::string("user ") + name, std::string("pw ") + name,
                               std::string("https://") + name + ".example", 5, 6, 2021,
                               std::string("remarks of ") + name));
  }
  WriteReferenceContainer(Path("QMKAAAAA.DAT"), text);
  const TRead read = Read(Path("QMKAAAAA.DAT"), true);
  EXPECT_EQ(read.flag, '0');
  ExpectSameAccounts(read.accounts, {expected[3], expected[1], expected[2], expected[0]});
}

// Reading needs memory in proportion to the file whatever it holds: a safe of 4 million
// empty lines is read, sorted or not, by a child process whose address space may grow by
// no more than four times the file and a margin.
TEST_F(SafeFileTest, MemoryOfAReadGrowsWithTheFileNotItsLines) {
  const std::size_t size = 8 << 20;
  std::string breaks;
  breaks.reserve(size);
  while (breaks.size() < size) breaks += "\r\n";
  WriteReferenceContainer(Path("QMKAAAAA.DAT"), breaks);
  for (const bool sort : {false, true}) {
    SCOPED_TRACE(sort ? "sorted" : "in file order");
    const pid_t child = fork();
    if (child == 0) {
      alarm(30);
      rlimit limit{};
      getrlimit(RLIMIT_AS, &limit);
      limit.rlim_cur = VirtualMemoryBytes() + 4 * size + (16 << 20);
      setrlimit(RLIMIT_AS, &limit);
      try {
        const TRead read = Read(Path("QMKAAAAA.DAT"), sort);
        _exit(read.flag == '0' && read.accounts.empty() ? 0 : 1);
      } catch (const std::bad_alloc&) {
        _exit(2);
      }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: read wrong, 2: out of memory";
  }
}

// A damaged line is reported by its number in the file, sorted or not, and every
// account that could be read is kept.
TEST_F(SafeFileTest, DamagedLinesAreReportedAndTheOthersKept) {
  TLocaleGuard locale("en_US");
  const std::string good1 = "Delta~d~pw~~01~02~2024~~";
  const std::string good2 = "Alpha~a~pw~http://a.example~03~04~2025~note~";
  const SAFEINFOARRAY fileOrder = {
      Account("Delta", "d", "pw", "", 1, 2, 2024, ""),
      Account("Alpha", "a", "pw", "http://a.example", 3, 4, 2025, "note")};
  const SAFEINFOARRAY sortedOrder = {fileOrder[1], fileOrder[0]};
  struct TCase {
    std::string label;
    std::string middle;
    std::string status;
  };
  const TCase cases[] = {
      {"seven pieces", "Echo~e~pw~~01~02~2024\r\n", "Damaged line 3 in QMKAAAAA.DAT"},
      {"letter in the day", "Echo~e~pw~~0x~02~2024~~\r\n", "Damaged line 3 in QMKAAAAA.DAT"},
      {"empty month", "Echo~e~pw~~01~~2024~~\r\n", "Damaged line 3 in QMKAAAAA.DAT"},
      {"split by '|'", "Echo~e~p|w~~01~02~2024~~\r\n", "Damaged line 3 and 1 more in QMKAAAAA.DAT"},
  };
  for (const bool sort : {false, true}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.label + (sort ? ", sorted" : ""));
      WriteReferenceContainer(Path("QMKAAAAA.DAT"),
                              "     140\r\n" + good1 + "\r\n" + c.middle + good2 + "\r\n");
      const TRead read = Read(Path("QMKAAAAA.DAT"), sort);
      EXPECT_EQ(read.flag, '1');
      EXPECT_EQ(read.status, c.status);
      ExpectSameAccounts(read.accounts, sort ? sortedOrder : fileOrder);
    }
  }
}

TEST_F(SafeFileTest, DamagedLinesOfTheOlderLayoutAreReported) {
  const std::string good = LegacyLine("Bank", "alice", "pw", "01022024", "");
  struct TCase {
    std::string label;
    std::string damaged;
  };
  const TCase cases[] = {{"letters in the year", LegacyLine("Mail", "bob", "pw", "0102y2k4", "")},
                         {"no date columns", "Mail" + Blanks(60)}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.label);
    WriteReferenceContainer(Path("QMKAAAAA.DAT"), good + "\r\n" + c.damaged + "\r\n");
    const TRead read = Read(Path("QMKAAAAA.DAT"));
    EXPECT_EQ(read.flag, '1');
    EXPECT_EQ(read.status, "Damaged line 2 in QMKAAAAA.DAT");
    ExpectSameAccounts(read.accounts, {Account(Padded("Bank", 40), Padded("alice", 20),
                                               Padded("pw", 15), "", 1, 2, 2024, Blanks(200))});
  }
}

}  // namespace
