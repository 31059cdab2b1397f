// clip: a password or user id on the desktop's clipboard for a while.

#include "cli/ClipCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <iostream>
#include <memory>

#include "cli/GuiSettings.h"
#include "cli/SafeAccess.h"
#include "cli/TerminalText.h"
#include "desktop/Clipboard.h"
#include "platform/AnsiText.h"
#include "state/StoredText.h"

namespace {

constexpr int kDefaultSeconds = 10;
constexpr int kMaxSeconds = 24 * 60 * 60;

// --seconds N, else the GUI's setting; the program has to end, so "never" is the default.
int ClipboardSeconds(const TArguments& arguments) {
  if (const auto given = arguments.Value("seconds")) {
    bool ok = false;
    const int seconds = QString::fromStdString(*given).toInt(&ok);
    if (!ok || seconds < 1 || seconds > kMaxSeconds) {
      throw UsageError("--seconds needs a whole number from 1 to " + std::to_string(kMaxSeconds));
    }
    return seconds;
  }
  const int setting = ReadGuiSettings().ClearClipboardSeconds;
  return setting > 0 ? setting : kDefaultSeconds;
}

// Only a digest of the text is kept while waiting, to recognise it on the clipboard.
QByteArray Digest(const QString& text) {
  QByteArray utf8 = text.toUtf8();
  const QByteArray digest = QCryptographicHash::hash(utf8, QCryptographicHash::Sha256);
  utf8.fill('\0');
  return digest;
}

// Ctrl-C or a termination ends the wait early, through a pipe the event loop watches.
int interruptPipe[2] = {-1, -1};

void NoteInterrupt(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(interruptPipe[1], &byte, 1);
}

// Serves the clipboard (on X11 the text lives in this process) until the time is up or the
// wait is interrupted, then clears it unless something else was copied meanwhile.
void HoldThenClear(const QByteArray& digest, int seconds) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const auto clearAndQuit = [clipboard, digest] {
    QString current = clipboard->text(QClipboard::Clipboard);
    if (Digest(current) == digest) clipboard->clear(QClipboard::Clipboard);
    current.fill(QChar(0));
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
  };
  QTimer::singleShot(seconds * 1000, clearAndQuit);
  std::unique_ptr<QSocketNotifier> interrupted;
  if (pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    interrupted = std::make_unique<QSocketNotifier>(interruptPipe[0], QSocketNotifier::Read);
    QObject::connect(interrupted.get(), &QSocketNotifier::activated, clearAndQuit);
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
  QByteArray digest;
  std::string accountName;
  {
    const TAccounts accounts(safe, false, TDamagedLines::Warn);
    const SAFEINFO& account = accounts.Named(arguments.positional[1]);
    accountName = ShownText(TrimText(account.Account));
    QString text = AnsiToQString(TrimText(userId ? account.UserId : account.Password));
    if (text.isEmpty()) {
      throw Failure("The account " + accountName + " has no " +
                    (userId ? "user id." : "password."));
    }
    digest = Digest(text);
    CopySecretToClipboard(text);
    text.fill(QChar(0));
  }
  std::cerr << "Copied the " << (userId ? "user id" : "password") << " of " << accountName
            << " to the clipboard; it is cleared in " << seconds << " seconds.\n";
  HoldThenClear(digest, seconds);
  return kExitSuccess;
}

}  // namespace

TCommand ClipCommand() {
  return {"clip",
          "SAFE ACCOUNT [--user-id] [--seconds N]",
          "Puts the account's password on the clipboard, marked as a secret for clipboard "
          "managers, waits and then clears the clipboard if it still holds it. Asks the safe's "
          "password.",
          2,
          2,
          {{"user-id", "", "Copies the user id instead of the password."},
           {"seconds", "N",
            "Clears the clipboard after N seconds (default: ClearClipboardSeconds of the "
            "settings, else 10)."}},
          true,
          RunClip};
}
