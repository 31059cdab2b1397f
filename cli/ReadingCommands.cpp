// list, show and search: what the safes hold, on standard output.

#include <QString>
#include <iostream>

#include "cli/Commands.h"
#include "cli/SafeAccess.h"
#include "cli/TerminalText.h"
#include "platform/AnsiText.h"
#include "state/AccountSearch.h"
#include "state/StoredText.h"

namespace {

std::string IsoDate(int32_t year, int32_t month, int32_t day) {
  return ZeroPad(year, 4) + "-" + ZeroPad(month, 2) + "-" + ZeroPad(day, 2);
}

int RunList(TCliContext&, const TArguments&) {
  const TDirectory directory;
  for (const SAFEENTRY& safe : directory.Safes()) {
    std::cout << ShownText(TrimText(safe.SafeName)) << '\t' << ShownText(TrimText(safe.SafeOwner))
              << '\t' << IsoDate(safe.Year, safe.Month, safe.Day) << '\n';
  }
  return kExitSuccess;
}

void ShowAccount(const SAFEINFO& account, bool showPassword) {
  std::cout << "Account: " << ShownText(TrimText(account.Account)) << '\n'
            << "User id: " << ShownText(TrimText(account.UserId)) << '\n'
            << "Password: " << (showPassword ? ShownText(TrimText(account.Password)) : "PROTECTED")
            << '\n'
            << "URL: " << ShownText(TrimText(account.URL)) << '\n'
            << "Remarks: " << ShownText(TrimText(account.Remarks)) << '\n'
            << "Modified: " << IsoDate(account.Year, account.Month, account.Day) << '\n';
}

int RunShow(TCliContext&, const TArguments& arguments) {
  const TDirectory directory;
  const SAFEENTRY& safe = directory.Named(arguments.positional[0]);
  UnlockSafe(safe);
  const TAccounts accounts(safe, arguments.Has("sorted"), TDamagedLines::Warn);
  if (arguments.positional.size() == 1) {
    for (const SAFEINFO& account : accounts.List()) {
      std::cout << ShownText(TrimText(account.Account)) << '\n';
    }
    return kExitSuccess;
  }
  ShowAccount(accounts.Named(arguments.positional[1]), arguments.Has("show-password"));
  return kExitSuccess;
}

int RunSearch(TCliContext&, const TArguments& arguments) {
  const TDirectory directory;
  const SAFEENTRY& safe = directory.Named(arguments.positional[0]);
  const TAccountSearch search(TextFromTerminal(arguments.positional[1], "The search text"));
  UnlockSafe(safe);
  const TAccounts accounts(safe, false, TDamagedLines::Warn);
  const std::vector<std::size_t> found = search.Matching(accounts.List());
  for (const std::size_t i : found) {
    std::cout << ShownText(TrimText(accounts.List()[i].Account)) << '\n';
  }
  return found.empty() ? kExitFailure : kExitSuccess;
}

}  // namespace

TCommand ListCommand() {
  return {"list",
          "",
          "Lists the safes, one a line in the directory's order: name, owner and date created "
          "(YYYY-MM-DD), separated by tabs. Asks no password.",
          0,
          0,
          {},
          false,
          RunList};
}

TCommand ShowCommand() {
  return {"show",
          "SAFE [ACCOUNT] [--sorted] [--show-password]",
          "Without ACCOUNT, lists the safe's account names, one a line, in file order. With "
          "ACCOUNT, shows its account name, user id, password, URL, remarks and date modified. "
          "Asks the safe's password.",
          1,
          2,
          {{"sorted", "", "Lists the account names in the locale's order."},
           {"show-password", "", "Shows the password instead of PROTECTED."}},
          false,
          RunShow};
}

TCommand SearchCommand() {
  return {"search",
          "SAFE TEXT",
          "Lists the names of the safe's accounts whose account name, user id, URL or remarks "
          "hold every word of TEXT (words separated by blanks, each anywhere in those fields; "
          "neither case nor accents count; passwords are not searched), in file order, as the "
          "window's search finds them. Exit status 1 when none does. Asks the safe's password.",
          2,
          2,
          {},
          false,
          RunSearch};
}
