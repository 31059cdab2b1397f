/*
 * Collects the TCommand that each command's function returns into one table, which FindCommand
 * searches by name.
 */
#include "cli/CommandTable.h"

#include "cli/AddCommand.h"
#include "cli/BackupsCommand.h"
#include "cli/CheckCommand.h"
#include "cli/ClipCommand.h"
#include "cli/CreateCommand.h"
#include "cli/EditCommand.h"
#include "cli/ExportCommand.h"
#include "cli/GenerateCommand.h"
#include "cli/ImportCommand.h"
#include "cli/ListCommand.h"
#include "cli/MergeCommand.h"
#include "cli/RekeyCommand.h"
#include "cli/RemoveCommand.h"
#include "cli/RestoreCommand.h"
#include "cli/SearchCommand.h"
#include "cli/ShowCommand.h"

const std::vector<TCommand>& CommandTable() {
  // Built on the first call and constant from then on, so the pointers that FindCommand returns
  // stay valid until the program ends.
  static const std::vector<TCommand> table = {
      ListCommand(),     ShowCommand(),    SearchCommand(), ClipCommand(),
      CreateCommand(),   AddCommand(),     EditCommand(),   RemoveCommand(),
      GenerateCommand(), ExportCommand(),  ImportCommand(), CheckCommand(),
      BackupsCommand(),  RestoreCommand(), MergeCommand(),  RekeyCommand(),
  };
  return table;
}

// The name has to match exactly, including case; null means that there is no such command.
const TCommand* FindCommand(const std::string& name) {
  for (const TCommand& command : CommandTable()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}
