// clip: a password or user id on the desktop's clipboard for a while.

#include "cli/ClipCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/AccountChoice.h"
#include "cli/GuiSettings.h"
#include "cli/SafeAccess.h"
#include "cli/TerminalText.h"
#include "desktop/ClipboardClearer.h"
#include "platform/AnsiText.h"
#include "state/StoredText.h"

namespace {

constexpr int kDefaultSeconds = 10;
constexpr int kMaxSeconds = MaxClearClipboardSeconds;
// How often the clearer is asked whether its time has come: a clearing is never much late.
constexpr int kPollMs = 250;

// --seconds N as given; a value that is not a whole number in range is a usage error.
std::optional<int> GivenSeconds(const TArguments& arguments) {
  return arguments.WholeNumber("seconds", 1, kMaxSeconds);
}

void CheckClipArguments(const TArguments& arguments) {
  GivenSeconds(arguments);
}

// --seconds N, else the GUI's setting; the program has to end, so "never" is the default.
int ClipboardSeconds(const TArguments& arguments) {
  if (const auto given = GivenSeconds(arguments)) return *given;
  const int setting = ReadGuiSettings().ClearClipboardSeconds;
  return setting > 0 ? setting : kDefaultSeconds;
}

// Ctrl-C or a termination ends the wait early, through a pipe the event loop watches.
int interruptPipe[2] = {-1, -1};

void NoteInterrupt(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(interruptPipe[1], &byte, 1);
}

// Serves the clipboard (on X11 the text lives in this process) until the clearer is done
// with it: cleared when the time is up or the wait is interrupted, or left alone because
// something else was copied meanwhile.
void HoldThenClear(TClipboardClearer& clearer) {
  QObject::connect(&clearer, &TClipboardClearer::Finished, QCoreApplication::instance(),
                   &QCoreApplication::quit, Qt::QueuedConnection);
  QTimer poll;
  poll.setInterval(kPollMs);
  QObject::connect(&poll, &QTimer::timeout, &clearer, &TClipboardClearer::Poll);
  poll.start();
  std::unique_ptr<QSocketNotifier> interrupted;
  if (pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    interrupted = std::make_unique<QSocketNotifier>(interruptPipe[0], QSocketNotifier::Read);
    QObject::connect(interrupted.get(), &QSocketNotifier::activated, &clearer,
                     &TClipboardClearer::ClearIfOurs);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
      std::signal(signalNumber, NoteInterrupt);
  }
  QCoreApplication::exec();
}

int RunClip(TCliContext&, const TArguments& arguments) {
  const int seconds = ClipboardSeconds(arguments);
  const bool userId = arguments.Has("user-id");
  const TDirectory directory;
  const SAFEENTRY& safe = directory.Named(arguments.positional[0]);
  UnlockSafe(safe);
  TClipboardClearer clearer;
  std::string accountName;
  {
    const TAccounts accounts(safe, false, TDamagedLines::Warn);
    const SAFEINFO& account = accounts.Named(arguments);
    accountName = ShownText(TrimText(account.Account));
    QString text = AnsiToQString(TrimText(userId ? account.UserId : account.Password));
    if (text.isEmpty()) {
      throw Failure("The account " + accountName + " has no " +
                    (userId ? "user id." : "password."));
    }
    clearer.Copy(text, seconds);
    text.fill(QChar(0));
  }
  std::cerr << "Copied the " << (userId ? "user id" : "password") << " of " << accountName
            << " to the clipboard; it is cleared in " << seconds << " seconds.\n";
  HoldThenClear(clearer);
  return kExitSuccess;
}

}  // namespace

TCommand ClipCommand() {
  return {"clip",
          "SAFE ACCOUNT [--user-id-is U] [--user-id] [--seconds N]",
          "Puts the account's password on the clipboard, marked as a secret for clipboard "
          "managers, waits and then clears the clipboard if it still holds it. Asks the safe's "
          "password.",
          2,
          2,
          {UserIdIsOption(),
           {"user-id", "", "Copies the user id instead of the password."},
           {"seconds", "N",
            "Clears the clipboard after N seconds (default: ClearClipboardSeconds of the "
            "settings, else 10)."}},
          true,
          RunClip,
          CheckClipArguments};
}
