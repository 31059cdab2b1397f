// The password prompt on a real pseudo-terminal: shown on standard error, nothing typed
// echoed, the terminal as it was afterwards.

#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "CliTestSupport.h"

namespace {

using PromptTest = TCliTest;

TEST_F(PromptTest, PasswordIsAskedOnTheTerminalWithoutEcho) {
  MakeStandardFolder();
  int master = -1;
  const pid_t child = StartOnTerminal({"show", "Personal", "Mail", "--show-password"}, master);
  ASSERT_GE(child, 0);
  const std::string prompt = ReadUntil(master, "Password for safe Personal: ");
  EXPECT_NE(prompt.find("Password for safe Personal: "), std::string::npos) << prompt;
  termios settings{};
  ASSERT_EQ(tcgetattr(master, &settings), 0);
  EXPECT_EQ(settings.c_lflag & ECHO, 0u);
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

}  // namespace
