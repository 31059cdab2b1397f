// The password prompt on a real pseudo-terminal: shown on standard error, nothing typed
// echoed, the terminal as it was afterwards.

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "CliTestSupport.h"
#include "tests/support/RuleCases.h"

namespace {

using PromptTest = TCliTest;

TEST_F(PromptTest, PasswordIsAskedOnTheTerminalWithoutEcho) {
  MakeStandardFolder();
  int master = -1;
  const pid_t child = StartOnTerminal({"show", "Personal", "Mail", "--show-password"}, master);
  ASSERT_GE(child, 0);
  ASSERT_NO_FATAL_FAILURE(ExpectPromptWithoutEcho(master, "Password for safe Personal: "));
  ASSERT_EQ(write(master, "secret1\n", 8), 8);
  const std::string rest = ReadUntil(master, "Modified: 2024-02-01");
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The output holds passwords, so a failure does not show it.
  EXPECT_EQ(rest.find("secret1"), std::string::npos) << "the typed password was echoed";
  EXPECT_NE(rest.find("Password: pw\"1,x"), std::string::npos) << "the account was not shown";
  close(master);
}

// The typings that the password dialog is tested with too (tests/app): only the first 15
// characters typed count, as the dialog's field keeps no more.
TEST_F(PromptTest, ASafeOpensByTheFirstFifteenCharactersTypedAsInThePasswordDialog) {
  WriteSafesFile(DataPath("QMKSAFES.DAT"),
                 {MakeSafe("Long", "Ann", "QMKAAAAA.DAT", kLongSafePassword)});
  WriteSafeFile(DataPath("QMKAAAAA.DAT"), {MakeAccount("Mail", "ann", "pw", "", 1, 2, 2024, "")});
  int row = 0;
  for (const TSafePasswordCase& c : kSafePasswordCases) {
    ++row;
    SCOPED_TRACE("row " + std::to_string(row));
    int master = -1;
    const pid_t child = StartOnTerminal({"show", "Long"}, master);
    ASSERT_GE(child, 0);
    ReadUntil(master, "Password for safe Long: ");
    const std::string line = std::string(c.typed) + "\n";
    ASSERT_EQ(write(master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    const std::string rest = ReadUntil(master, c.opens ? "Mail" : "Wrong password.");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.opens ? 0 : 1);
    EXPECT_NE(rest.find(c.opens ? "Mail" : "Wrong password."), std::string::npos);
    close(master);
  }
}

}  // namespace
