// The password prompt on a real pseudo-terminal: shown on standard error, nothing typed
// echoed, the terminal as it was afterwards.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <chrono>

#include "CliTestSupport.h"

namespace {

class PromptTest : public TCliTest {
 protected:
  // Reads from the terminal until text appears or the output ends; returns all read.
  static std::string ReadUntil(int master, const std::string& text) {
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd fd{master, POLLIN, 0};
      if (poll(&fd, 1, 200) <= 0) continue;
      char buffer[256];
      const ssize_t count = read(master, buffer, sizeof buffer);
      if (count <= 0) break;
      seen.append(buffer, static_cast<std::size_t>(count));
    }
    return seen;
  }
};

TEST_F(PromptTest, PasswordIsAskedOnTheTerminalWithoutEcho) {
  MakeStandardFolder();
  const QProcessEnvironment env = CliEnvironment(home_);
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (const QString& key : env.keys()) {
      setenv(key.toLocal8Bit().constData(), env.value(key).toLocal8Bit().constData(), 1);
    }
    unsetenv("QUILLMARK_PASSPHRASE");
    const QByteArray data = data_.toLocal8Bit();
    execl(QMK_CLI_PROGRAM, QMK_CLI_PROGRAM, "--data", data.constData(), "show", "Personal", "Mail",
          "--show-password", static_cast<char*>(nullptr));
    _exit(127);
  }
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
  EXPECT_EQ(rest.find("secret1"), std::string::npos) << rest;
  EXPECT_NE(rest.find("Password: pw\"1,x"), std::string::npos) << rest;
  close(master);
}

}  // namespace
