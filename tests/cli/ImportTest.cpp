// import of another manager's export: what is not kept is told, groups choose the safes,
// accounts already there are not added twice.

#include <QFile>

#include "CliTestSupport.h"

namespace {

// A KeePassXC export: every column it writes, and one it does not know.
const char* const kKeePassXc =
    "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\","
    "\"Last Modified\",\"Created\",\"Passkey\",\"Empty\"\n"
    "\"Root/Work\",\"Wiki\",\"ann\",\"w1\",\"\",\"\",\"otpauth://totp/a\",\"0\","
    "\"2023-05-06T20:30:00Z\",\"2021-01-01T00:00:00Z\",\"\",\"\"\n"
    "\"Root/Banking\",\"Sparkasse K\xC3\xB6ln\",\"ann\",\"s1\",\"\",\"\",\"otpauth://totp/b\","
    "\"12\",\"yesterday\",\"\",\"pk\",\"\"\n"
    "\"Root/Banking/Cards\",\"Visa\",\"ann\",\"v1\",\"\",\"\",\"\",\"3\",\"\",\"\",\"\",\" \"\n";

// The tests use two safes of the standard folder. Personal is QMKAAAAA.DAT with the password
// secret1 and holds three accounts at the start; Work is QMKBBBBB.DAT with the password work and
// has no file until something is imported. The counts and the checks for a missing file below rest
// on this.
class ImportTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    MakeStandardFolder();
  }

  // Uses the same in.csv each time, so a second call in a test replaces the first input. The bytes
  // go out unchanged, and messages that name in.csv depend on the file name.
  QString WriteInput(const std::string& content) const {
    const QString path = root_.filePath(QStringLiteral("in.csv"));
    WriteFileBytes(path, QByteArray::fromStdString(content));
    return path;
  }
};

TEST_F(ImportTest, ColumnsThatAreNotKeptAreNamedWithTheNumberOfRowsThatHadAValue) {
  const TCliResult result = Run({"import", "Work", WriteInput(kKeePassXc)}, "work\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // Rows count when their field is not blank. The Icon "0" is a value, so all 3 rows count; the
  // single space under Empty is not, so that column goes unnamed. Root/Work ends in the name of
  // the target safe, which leaves 2 rows for Group. Of the Last Modified fields only "yesterday"
  // is told as no date: the empty one is passed over.
  const std::vector<std::string> warnings = {
      "Warning: TOTP: 2 rows had a value; TOTP seeds are not kept.\n",
      "Warning: Icon: 3 rows had a value; icons are not kept.\n",
      "Warning: Created: 1 row had a value; creation dates are not kept",
      "Warning: Passkey: 1 row had a value; the column is not kept.\n",
      // The group that is the safe's own name loses nothing.
      "Warning: Group: 2 rows had a value; groups are not kept (--by-group",
      "Warning: Last Modified: 1 row held no date in the form YYYY-MM-DD; it is dated today.\n"};
  for (const std::string& warning : warnings) {
    EXPECT_NE(result.err.find(warning), std::string::npos) << warning << "\n" << result.err;
  }
  EXPECT_EQ(result.err.find("Empty"), std::string::npos) << "a column without values was named";
  EXPECT_NE(result.err.find("Imported 3 accounts into safe Work.\n"), std::string::npos);
  const SAFEINFOARRAY stored = ReadAccounts("QMKBBBBB.DAT");
  ASSERT_EQ(stored.size(), 3u);
  // Packs the date into one number to compare it at once: 2023 * 10000 + 5 * 100 + 6 = 20230506.
  // The time after the T in the input is dropped.
  EXPECT_EQ(stored[0].Year * 10000 + stored[0].Month * 100 + stored[0].Day, 20230506);
  // The two UTF-8 bytes C3 B6 of the input are stored as the single byte F6.
  EXPECT_EQ(stored[1].Account, "Sparkasse K\xF6ln");
}

TEST_F(ImportTest, ByGroupIsRefusedWhileAGroupHasNoSafeAndWritesNothing) {
  struct TCase {
    const char* name;
    std::string csv;
    std::vector<std::string> expected;
  };
  const std::vector<TCase> cases = {
      {"missing safes",
       kKeePassXc,
       {"no safe is named after these groups:\n  Banking\n  Cards\n", "create"}},
      {"a group that names two safes",
       "Group,Title,Password\nRoot/home,Door,d\n",
       {"the group Root/home matches more than one safe (Home, HOME)"}},
      {"a row without a group",
       "Group,Title,Password\nPersonal,A,a\n\" \",B,b\n",
       {"in.csv line 3: Group is empty.\n", "1 row had none"}},
      {"no Group column", "Title,Password\nA,a\n", {"no Group column"}},
  };
  const std::string personal = ReadFileBytes(DataPath("QMKAAAAA.DAT"));
  for (const TCase& c : cases) {
    const TCliResult result = Run({"import", WriteInput(c.csv), "--by-group"}, "secret1\nwork\n");
    EXPECT_EQ(result.exitCode, 1) << c.name;
    for (const std::string& expected : c.expected) {
      EXPECT_NE(result.err.find(expected), std::string::npos) << c.name << "\n" << result.err;
    }
    // Both passwords are waiting on standard input, yet no prompt may appear: the groups have to
    // be settled before any safe is opened.
    EXPECT_EQ(result.err.find("Password for safe"), std::string::npos) << c.name;
    EXPECT_EQ(ReadFileBytes(DataPath("QMKAAAAA.DAT")), personal) << c.name;
    // Work had no file before the run, so one found here would have been written by the refused
    // import.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(DataPath("QMKBBBBB.DAT")))) << c.name;
  }
}

TEST_F(ImportTest, ByGroupFillsTheSafeOfEachGroupAskingThePasswordsInDirectoryOrder) {
  // Work comes first in the file but Personal first in the directory, so the passwords are
  // answered as secret1, then work. Root/WORK differs from Root/Work only in case and goes to the
  // same safe.
  const QString file = WriteInput(
      "Group,Title,Username,Password,TOTP\n"
      "Root/Work,Wiki,ann,w1,\n"
      "Root/Personal,Shop,ann,s1,seed\n"
      "Root/WORK,Jira,ann,j1,\n");
  const TCliResult result = Run({"import", "--by-group", file}, "secret1\nwork\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("Imported 1 account into safe Personal.\n"
                            "Imported 2 accounts into safe Work.\n"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.err.find("Group:"), std::string::npos) << "a group that chose its safe is kept";
  EXPECT_NE(result.err.find("Warning: TOTP: 1 row had a value"), std::string::npos);
  const SAFEINFOARRAY personal = ReadAccounts("QMKAAAAA.DAT");
  // The three accounts from the start plus Shop, which is added at the end.
  ASSERT_EQ(personal.size(), 4u);
  EXPECT_EQ(personal[3].Account, "Shop");
  const SAFEINFOARRAY work = ReadAccounts("QMKBBBBB.DAT");
  ASSERT_EQ(work.size(), 2u);
  EXPECT_EQ(work[0].Account, "Wiki");
  EXPECT_EQ(work[1].Account, "Jira");
  // A wrong password for the second safe writes neither.
  const std::string before = ReadFileBytes(DataPath("QMKAAAAA.DAT"));
  // The password for Personal is right and its row is new, so Personal would be written if each
  // safe were saved as soon as it was opened. All passwords have to be checked before the first
  // write.
  EXPECT_EQ(
      Run({"import", "--by-group", WriteInput("Group,Title,Password\nPersonal,A,a\nWork,B,b\n")},
          "secret1\nnope\n")
          .exitCode,
      1);
  EXPECT_EQ(ReadFileBytes(DataPath("QMKAAAAA.DAT")), before);
  EXPECT_EQ(ReadAccounts("QMKBBBBB.DAT").size(), 2u);
}

TEST_F(ImportTest, AccountsAlreadyThereAreSkippedAndCounted) {
  const QString file = WriteInput(kKeePassXc);
  ASSERT_EQ(Run({"import", "Work", file}, "work\n").exitCode, 0);
  // Taken after the first import has created the file, so it can only change through the second.
  const std::string stamp = FileStamp(QString::fromStdString(DataPath("QMKBBBBB.DAT")));
  const TCliResult again = Run({"import", "Work", file}, "work\n");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.err.find("Nothing was imported into safe Work: 3 accounts were already there.\n"),
            std::string::npos)
      << again.err;
  EXPECT_EQ(FileStamp(QString::fromStdString(DataPath("QMKBBBBB.DAT"))), stamp)
      << "a file that gains nothing is not written";

  // Equal in the five fields, whatever the date; a row that differs in one field is new.
  const TCliResult some = Run({"import", "Personal",
                               WriteInput("Title,Username,Password,URL,Notes,Last Modified\n"
                                          "Mail,alice,\"pw\"\"1,x\",https://mail.example,"
                                          "\"main, \"\"quoted\"\" box\",1999-01-01\n"
                                          "Bank,alice99,b4nk,,,\n"
                                          "Bank,alice99,b4nk,,other remarks,\n")},
                              "secret1\n");
  ASSERT_EQ(some.exitCode, 0) << some.err;
  // Mail differs from the stored account only in its date and the first Bank row in nothing, which
  // makes the 2 already there. The second Bank row has other notes and is the 1 imported. Mail
  // also shows that quotes and commas inside quoted fields are read back before the comparison.
  EXPECT_NE(
      some.err.find("Imported 1 account into safe Personal; 2 accounts were already there.\n"),
      std::string::npos)
      << some.err;
  EXPECT_EQ(ReadAccounts("QMKAAAAA.DAT").size(), 4u);
}

TEST_F(ImportTest, ARowWhoseNameIsTakenByOtherContentIsAddedAndNamed) {
  const TCliResult result =
      Run({"import", "Personal",
           WriteInput("Title,Username,Password\nNew,u,p\nMAIL,bob,other\n\"Caf\xC3\xA9\",bob,x\n")},
          "secret1\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("Imported 3 accounts into safe Personal.\n"
                            "  \"MAIL\" (line 3) was added beside an account of that name with "
                            "other content.\n"
                            "  \"Caf\xC3\xA9\" (line 4) was added beside an account of that name "
                            "with other content.\n"),
            std::string::npos)
      << result.err;
  // New meets no stored name and must not be listed, or the notice would say nothing about
  // clashes.
  EXPECT_EQ(result.err.find("\"New\""), std::string::npos);
  // Three stored and three added: a row whose name is taken goes beside the old account and never
  // replaces it.
  EXPECT_EQ(ReadAccounts("QMKAAAAA.DAT").size(), 6u);
}

}  // namespace
