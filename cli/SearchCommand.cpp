// search: the names of a safe's accounts that hold every word of a text.

#include "cli/SearchCommand.h"

#include <iostream>

#include "cli/SafeAccess.h"
#include "cli/TerminalText.h"
#include "state/AccountSearch.h"
#include "state/StoredText.h"

namespace {

// The safe's name and the search text are both checked before the password is asked, so a mistake
// in either costs the user no typing.
int RunSearch(TCliContext&, const TArguments& arguments) {
  const TDirectory directory;
  const SAFEENTRY& safe = directory.Named(arguments.positional[0]);
  const TAccountSearch search(TextFromTerminal(arguments.positional[1], "The search text"));
  UnlockSafe(safe);
  // The false keeps file order, and damaged lines bring a warning while the accounts that were
  // read are still searched.
  const TAccounts accounts(safe, false, TDamagedLines::Warn);
  const std::vector<std::size_t> found = search.Matching(accounts.List());
  for (const std::size_t i : found) {
    std::cout << ShownText(TrimText(accounts.List()[i].Account)) << '\n';
  }
  // An empty result prints nothing and is told by the exit status alone, so a script can test for
  // a match.
  return found.empty() ? kExitFailure : kExitSuccess;
}

}  // namespace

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
