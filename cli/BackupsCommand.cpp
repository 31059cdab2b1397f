// backups: the backups that the writers keep, newest first.

#include "cli/BackupsCommand.h"

#include <iostream>

#include "cli/BackupNames.h"
#include "state/Backups.h"

namespace {

int RunBackups(TCliContext& context, const TArguments& arguments) {
  const QString file =
      arguments.positional.empty() ? QString() : DataFileArgument(context, arguments.positional[0]);
  const std::vector<TBackup> backups = ListBackups(context.dataFolder, file);
  for (const TBackup& backup : backups) std::cout << ListedName(backup).toStdString() << "\n";
  if (backups.empty())
    std::cerr << "No backups" << (file.isEmpty() ? "" : " of ") << file.toStdString() << ".\n";
  return kExitSuccess;
}

}  // namespace

TCommand BackupsCommand() {
  return {"backups",
          "[FILE]",
          "Lists the kept backups, newest first: those of every data file, or those of FILE "
          "(a data file's name, such as QMKSAFES.DAT, or a path to it from the current "
          "folder). Each is named as restore takes it.",
          0,
          1,
          {},
          false,
          RunBackups};
}
