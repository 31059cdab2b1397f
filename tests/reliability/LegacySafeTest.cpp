// A safe of the older layout may hold a '~' in any text, since that layout has no
// separator. Stored in the current layout such a line would be cut at the '~' on
// reading, losing the rest of it: the write is refused and the file left as it was.

#include "tests/reliability/ReliabilitySupport.h"

namespace {

// One account line of the older layout: fixed columns, no separator.
std::string LegacyLine(const std::string& account, const std::string& userId,
                       const std::string& password, const std::string& remarks) {
  auto column = [](std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
  };
  return column(account, 40) + column(userId, 20) + column(password, 15) + "01022003" + remarks +
         "\r\n";
}

using LegacySafeTest = TReliabilityTest;

TEST_F(LegacySafeTest, AccountHoldingTheSeparatorIsNeverStoredCut) {
  struct TCase {
    const char* field;
    std::string line;
  };
  const TCase cases[] = {
      {"account", LegacyLine("Mail~box", "ann", "Pw-Quokka-5521", "remark")},
      {"user id", LegacyLine("Mail", "ann~b", "Pw-Quokka-5521", "remark")},
      {"password", LegacyLine("Mail", "ann", "Pw-Quokka~5521", "remark")},
      {"remarks", LegacyLine("Mail", "ann", "Pw-Quokka-5521", "a remark ~ and its rest")},
  };
  const std::string path = Path("QMKLEGAC.DAT");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.field);
    EncryptToFile(LegacyLine("Bank", "bob", "Pw-Tapir-0310", "") + c.line, path,
                  ContainerPassphrase());
    const std::string before = ReadFileBytes(path);
    char flag = '?';
    std::string status;
    SAFEINFOARRAY accounts;
    ReadSafeFile(path, flag, status, accounts, false);
    ASSERT_EQ(flag, '0');
    ASSERT_EQ(accounts.size(), 2u);

    std::string error;
    try {
      WriteSafeFile(path, accounts);
    } catch (const EInOutError& raised) {
      error = raised.what();
      Printed(error);
    }
    EXPECT_NE(error.find(path), std::string::npos) << "the write was not refused";
    EXPECT_TRUE(ReadFileBytes(path) == before);
    EXPECT_EQ(FolderEntries(Folder()), std::vector<std::string>{"QMKLEGAC.DAT"});
  }
  // Without a '~' the older layout is stored in the current one and reads back the same.
  EncryptToFile(LegacyLine("Mail", "ann", "Pw-Quokka-5521", "remark"), path, ContainerPassphrase());
  char flag = '?';
  std::string status;
  SAFEINFOARRAY accounts, again;
  ReadSafeFile(path, flag, status, accounts, false);
  WriteSafeFile(path, accounts);
  ReadSafeFile(path, flag, status, again, false);
  EXPECT_EQ(flag, '0');
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].Remarks, "remark");
}

}  // namespace
