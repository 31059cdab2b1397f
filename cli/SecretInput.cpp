#include "cli/SecretInput.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "crypto/Wipe.h"

namespace {

// Longer lines are cut: no password of a safe or container comes near it.
constexpr std::size_t kMaxSecretLength = 4096;

// The terminal's settings while echo is off, for a signal that ends the program then.
struct termios savedTerminal;
volatile std::sig_atomic_t echoIsOff = 0;

void RestoreEchoAndReraise(int signalNumber) {
  if (echoIsOff != 0) tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Reads up to the line end byte by byte, so that nothing after it is taken from the input.
std::optional<std::string> ReadLine() {
  std::string line;
  line.reserve(kMaxSecretLength);  // never grown, so no copy is left behind in freed memory
  bool gotAny = false;
  char byte = 0;
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, &byte, 1);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    gotAny = true;
    if (byte == '\n') break;
    if (line.size() < kMaxSecretLength) line.push_back(byte);
  }
  WipeBytes(&byte, 0, 1);
  if (!gotAny) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::optional<std::string> ReadWithoutEcho(const std::string& prompt) {
  struct termios quiet = savedTerminal;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  quiet.c_lflag |= ECHONL;  // the line end is still shown, so the next output starts anew
  for (int signalNumber : kEndingSignals) std::signal(signalNumber, RestoreEchoAndReraise);
  echoIsOff = 1;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  std::fputs(prompt.c_str(), stderr);
  std::fflush(stderr);
  std::optional<std::string> line = ReadLine();
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
  echoIsOff = 0;
  for (int signalNumber : kEndingSignals) std::signal(signalNumber, SIG_DFL);
  return line;
}

}  // namespace

std::optional<std::string> ReadSecretLine(const std::string& prompt) {
  if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &savedTerminal) == 0) {
    return ReadWithoutEcho(prompt);
  }
  return ReadLine();
}

bool InputIsTerminal() {
  return isatty(STDIN_FILENO) != 0;
}

std::optional<std::string> ReadAnswerLine(const std::string& question) {
  std::fputs(question.c_str(), stderr);
  std::fflush(stderr);
  return ReadLine();
}
