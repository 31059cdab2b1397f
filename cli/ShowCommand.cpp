// show: a safe's account names, or one account's fields.

#include "cli/ShowCommand.h"

#include <iostream>

#include "cli/AccountChoice.h"
#include "cli/SafeAccess.h"
#include "cli/TerminalText.h"
#include "state/StoredText.h"

namespace {

// Each field is trimmed and then passed through ShownText, which turns a stored line break into
// '?', so a field cannot spill into a line of its own. Unless showPassword is set, the fixed word
// PROTECTED stands in the password's place, even when the stored password is empty.
void ShowAccount(const SAFEINFO& account, bool showPassword) {
  std::cout << "Account: " << ShownText(TrimText(account.Account)) << '\n'
            << "User id: " << ShownText(TrimText(account.UserId)) << '\n'
            << "Password: " << (showPassword ? ShownText(TrimText(account.Password)) : "PROTECTED")
            << '\n'
            << "URL: " << ShownText(TrimText(account.URL)) << '\n'
            << "Remarks: " << ShownText(TrimText(account.Remarks)) << '\n'
            << "Modified: " << ShownDate(account.Year, account.Month, account.Day) << '\n';
}

// The password is asked for the plain list of names too, before the accounts are read.
int RunShow(TCliContext&, const TArguments& arguments) {
  const TDirectory directory;
  const SAFEENTRY& safe = directory.Named(arguments.positional[0]);
  UnlockSafe(safe);
  // One positional argument means SAFE alone, which asks for the list; a second one is the
  // ACCOUNT.
  const bool listing = arguments.positional.size() == 1;
  // An account is named by its place in file order, so only the list is sorted.
  const TAccounts accounts(safe, listing && arguments.Has("sorted"), TDamagedLines::Warn);
  if (listing) {
    for (const SAFEINFO& account : accounts.List()) {
      std::cout << ShownText(TrimText(account.Account)) << '\n';
    }
    return kExitSuccess;
  }
  // Here --sorted has had no effect, as the accounts were read in file order; in the same way,
  // --show-password changes nothing in a listing.
  ShowAccount(accounts.Named(arguments), arguments.Has("show-password"));
  return kExitSuccess;
}

}  // namespace

TCommand ShowCommand() {
  return {"show",
          "SAFE [ACCOUNT] [--user-id-is U] [--sorted] [--show-password]",
          "Without ACCOUNT, lists the safe's account names, one a line, in file order. With "
          "ACCOUNT, shows its account name, user id, password, URL, remarks and date modified. "
          "ACCOUNT is a name, or '#N' for the N-th account of the list in file order. Asks the "
          "safe's password.",
          1,
          2,
          {UserIdIsOption(),
           {"sorted", "", "Lists the account names in the locale's order."},
           {"show-password", "", "Shows the password instead of PROTECTED."}},
          false,
          RunShow,
          CheckUserIdIs};
}
