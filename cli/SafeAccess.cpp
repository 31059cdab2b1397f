#include "cli/SafeAccess.h"

#include <QStringDecoder>
#include <iostream>
#include <stdexcept>

#include "cli/AccountChoice.h"
#include "cli/CommandTypes.h"
#include "cli/Naming.h"
#include "cli/PassphraseHint.h"
#include "cli/SecretInput.h"
#include "cli/TerminalText.h"
#include "cli/WorkingFolder.h"
#include "crypto/Wipe.h"
#include "state/ApplicationState.h"
#include "state/DataFolder.h"
#include "state/SafePassword.h"
#include "state/SecretWipe.h"
#include "state/StoredText.h"

TDirectory::TDirectory() {
  const TReadResult result = ReadSafesFileResult(SafesFileName, safes_);
  if (result.outcome == TReadOutcome::Unreadable) {
    WipeSafes(safes_);
    throw Failure(
        WithPassphraseHint("Cannot read " + std::string(SafesFileName) + ": " + result.message,
                           result.otherPassphrase));
  }
  if (result.LostSomething()) {
    std::cerr << "Warning: " << result.message << "; its other safes were read.\n";
  }
}

TDirectory::~TDirectory() {
  WipeSafes(safes_);
}

const SAFEENTRY& TDirectory::Named(const std::string& nameUtf8) const {
  return safes_[FindSafe(safes_, AnsiFromTerminal(nameUtf8, "The safe name"))];
}

TAccounts::TAccounts(const SAFEENTRY& safe, bool sorted, TDamagedLines damaged)
    : safeName_(safe.SafeName), sorted_(sorted) {
  Take(ReadSafeFileResult(TrimText(safe.FileName), accounts_, sorted), damaged);
}

TAccounts::TAccounts(const SAFEENTRY& safe, TDataFolder& folder)
    : safeName_(safe.SafeName), sorted_(false) {
  Take(folder.ReadAccounts(safe.FileName.str(), accounts_, sorted_), TDamagedLines::Fail);
}

void TAccounts::Take(const TReadResult& result, TDamagedLines damaged) {
  if (!result.LostSomething()) return;
  const std::string shownSafe = "safe \"" + ShownText(TrimText(safeName_)) + "\"";
  if (result.outcome == TReadOutcome::Damaged && damaged == TDamagedLines::Warn) {
    std::cerr << "Warning: " << result.message << " (" << shownSafe
              << "); its other accounts were read.\n";
    return;
  }
  WipeAccounts(accounts_);
  throw Failure(WithPassphraseHint("Cannot read the file of " + shownSafe + ": " + result.message,
                                   result.otherPassphrase));
}

TAccounts::~TAccounts() {
  WipeAccounts(accounts_);
}

std::size_t TAccounts::IndexNamed(const TArguments& arguments) const {
  // Places are counted in file order, as show lists the accounts.
  if (sorted_) throw std::logic_error("accounts are named in file order only");
  const TAccountChoice choice{arguments.positional.at(1), arguments.Value(UserIdIsOption().name)};
  return ChosenAccount(accounts_, choice, safeName_);
}

const SAFEINFO& TAccounts::Named(const TArguments& arguments) const {
  return accounts_[IndexNamed(arguments)];
}

void UnlockSafe(const SAFEENTRY& safe) {
  const std::string shownName = ShownText(TrimText(safe.SafeName));
  std::optional<std::string> typed = ReadSecretLine("Password for safe " + shownName + ": ");
  if (!typed) throw Failure("No password for safe " + shownName + " was given.");
  // The password dialog's rule, on the typed text as characters (only the first 15
  // count, as the dialog's field keeps no more); bytes that are not UTF-8 never match.
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString typedText =
      utf8.decode(QByteArrayView(typed->data(), static_cast<qsizetype>(typed->size())));
  std::string stored = safe.SafePassword.str();
  const bool matches = !utf8.hasError() && SafePasswordMatches(typedText, stored);
  typedText.fill(QChar(0));
  WipeString(stored);
  WipeString(*typed);
  if (!matches) throw Failure("Wrong password.");
}

namespace {

const SAFEENTRY& Unlocked(const SAFEENTRY& safe) {
  UnlockSafe(safe);
  return safe;
}

}  // namespace

TSafeForWriting::TSafeForWriting(const TCliContext& context, const std::string& safeNameUtf8)
    : safe_(directory_.Named(safeNameUtf8)),
      folder_(ClaimForWriting(context)),
      accounts_(Unlocked(safe_), *folder_) {}

TSafeForWriting::~TSafeForWriting() = default;

TAccountsWrite TSafeForWriting::WriteAccounts() {
  return folder_->WriteAccounts(safe_.FileName.str(), accounts_.List());
}
