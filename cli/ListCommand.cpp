// list: the safes of the directory, one a line.

#include "cli/ListCommand.h"

#include <iostream>

#include "cli/SafeAccess.h"
#include "cli/TerminalText.h"
#include "state/StoredText.h"

namespace {

int RunList(TCliContext& context, const TArguments&) {
  const TDirectory directory;
  // The notice goes to standard error, so a script reading the list gets empty output. The loop
  // below then does nothing and the exit status is still success.
  if (directory.Safes().empty()) {
    std::cerr << "There are no safes in " << context.dataFolder.toStdString()
              << " yet; 'quillmark-cli create SAFE --owner NAME' makes one.\n";
  }
  for (const SAFEENTRY& safe : directory.Safes()) {
    // Tabs separate the fields because names may hold blanks, as in "My Bank", then the owner,
    // then 2024-03-05.
    std::cout << ShownText(TrimText(safe.SafeName)) << '\t' << ShownText(TrimText(safe.SafeOwner))
              << '\t' << ShownDate(safe.Year, safe.Month, safe.Day) << '\n';
  }
  return kExitSuccess;
}

}  // namespace

TCommand ListCommand() {
  return {"list",
          "",
          "Lists the safes, one a line in the directory's order: name, owner and date created "
          "(YYYY-MM-DD), separated by tabs; says so on standard error when there are none. Asks "
          "no password.",
          0,
          0,
          {},
          false,
          RunList};
}
