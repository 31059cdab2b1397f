// remove: takes an account out of a safe, as the window's Remove account does.

#include "cli/RemoveCommand.h"

#include <iostream>

#include "cli/AccountChoice.h"
#include "cli/SafeAccess.h"
#include "cli/SecretInput.h"
#include "cli/TerminalText.h"
#include "cli/WorkingFolder.h"
#include "state/SecretWipe.h"
#include "state/StoredText.h"

namespace {

// Without a terminal nobody can be asked, and a script must say it means it.
void CheckRemoveArguments(const TArguments& arguments) {
  // The terminal is looked at only when --yes is absent, so a script that gives --yes passes here
  // whatever its input is.
  if (!arguments.Has("yes") && !InputIsTerminal()) {
    throw UsageError("remove asks before it removes; without a terminal, give --yes");
  }
}

// Blanks around the answer are dropped and just these five spellings count. An empty answer, or
// another such as "yeah", is a no, as the [y/N] of the question promises.
bool IsYes(const std::string& answer) {
  const std::string word = TrimText(answer);
  return word == "y" || word == "Y" || word == "yes" || word == "Yes" || word == "YES";
}

int RunRemove(TCliContext& context, const TArguments& arguments) {
  TSafeForWriting opened(context, arguments.positional[0]);
  const SAFEENTRY& safe = opened.Safe();
  TAccounts& accounts = opened.Accounts();
  const std::size_t index = accounts.IndexNamed(arguments);
  const SAFEINFO& account = accounts.List()[index];
  const std::string shownAccount = ShownText(TrimText(account.Account));
  const std::string shownSafe = ShownText(TrimText(safe.SafeName));
  const std::string userId = TrimText(account.UserId);
  // The texts for the messages are built as copies here, because the last message still needs them
  // once the account has left the list.
  const std::string described = AccountPlace(index) + " " + shownAccount +
                                (userId.empty() ? "" : " (user id " + ShownText(userId) + ")");
  if (!arguments.Has("yes")) {
    const auto answer =
        ReadAnswerLine("Remove account " + described + " from safe " + shownSafe + "? [y/N] ");
    // Input that ends before an answer counts as a no, and nothing has been changed or written by
    // then.
    if (!answer || !IsYes(*answer)) {
      std::cerr << "Nothing was removed.\n";
      return kExitFailure;
    }
  }
  SAFEINFOARRAY removed;
  // The account is moved out before its slot is erased, so that it can be wiped below. After the
  // erase, the reference account no longer names the removed account and must not be used.
  removed.push_back(std::move(accounts.List()[index]));
  accounts.List().erase(accounts.List().begin() + static_cast<std::ptrdiff_t>(index));
  const TAccountsWrite written = opened.WriteAccounts();
  // Wiping comes before the result is checked, so it also happens when the write failed.
  WipeAccounts(removed);
  if (!written.ok) throw Failure(written.message + " Nothing was removed.");
  TellMergeNotice(written.notice);
  std::cerr << "Removed account " << described << " from safe " << shownSafe << ".\n";
  return kExitSuccess;
}

}  // namespace

TCommand RemoveCommand() {
  return {"remove",
          "SAFE ACCOUNT [--user-id-is U] [--yes]",
          "Removes the account from the safe after asking on the terminal; the safe's file as "
          "it was is kept among the backups. ACCOUNT is a name, or '#N' for the N-th account "
          "as show lists them. Without a terminal, --yes is required. Asks the safe's "
          "password; refused while a Quillmark runs in the data folder.",
          2,
          2,
          {UserIdIsOption(), {"yes", "", "Removes without asking."}},
          false,
          RunRemove,
          CheckRemoveArguments};
}
