// The backups that the writers keep: listing them and putting one back.

#include "cli/BackupCommands.h"

#include <QDir>
#include <iostream>

#include "cli/GuiSettings.h"
#include "state/Backups.h"
#include "state/ContainerKey.h"
#include "state/DataFolderLock.h"
#include "state/Rekey.h"

namespace {

// The path is relative to the data folder, in the form the help text says restore accepts, so a
// printed line can be pasted back as the argument.
QString ShownName(const TBackup& backup) {
  return QString(BackupsFolderName) + QLatin1Char('/') + backup.name;
}

// Names go to standard output, one per line, while the notice about an empty list goes to standard
// error, so a script reading the list gets no stray sentence. An empty list still exits with 0.
int RunBackups(TCliContext& context, const TArguments& arguments) {
  const QString file = arguments.positional.empty()
                           ? QString()
                           : QFile::decodeName(QByteArray::fromStdString(arguments.positional[0]));
  const std::vector<TBackup> backups = ListBackups(context.dataFolder, file);
  for (const TBackup& backup : backups) std::cout << ShownName(backup).toStdString() << "\n";
  if (backups.empty())
    std::cerr << "No backups" << (file.isEmpty() ? "" : " of ") << file.toStdString() << ".\n";
  return kExitSuccess;
}

int RunRestore(TCliContext& context, const TArguments& arguments) {
  // Index 0 exists because RestoreCommand declares a minimum of one argument and ParseCommandWords
  // rejects fewer.
  const QString given = QFile::decodeName(QByteArray::fromStdString(arguments.positional[0]));
  TBackup backup;
  if (!FindBackup(context.dataFolder, given, backup)) {
    throw Failure("No backup " + given.toStdString() + " in " +
                  QDir(context.dataFolder).filePath(BackupsFolderName).toStdString() +
                  "; 'quillmark-cli backups' lists them.");
  }
  // Taken after the lookup, so a mistyped name fails without the lock being tried. The object
  // lives until the function returns, which keeps it in scope through the restore and its report.
  TDataFolderLock lock(context.dataFolder);
  if (!lock.TryLock()) throw Failure(lock.Message().toStdString());
  // An unfinished rekey stops the command here, before the passphrase is loaded or a data file
  // replaced.
  if (RekeyUnfinished(context.dataFolder)) {
    throw Failure(RekeyUnfinishedMessage(context.dataFolder).toStdString());
  }
  LoadContainerPassphrase();
  const TRestoreResult result =
      RestoreBackup(context.dataFolder, backup, ReadGuiSettings().KeepBackups);
  if (!result.ok) throw Failure(result.message.toStdString());
  std::cerr << "Restored " << backup.dataFileName.toStdString() << " from "
            << ShownName(backup).toStdString() << ".";
  // An empty keptAs means there is no kept version to name, so the sentence is left out.
  if (!result.keptAs.isEmpty()) {
    std::cerr << " The version it replaced is kept as " << BackupsFolderName << "/"
              << result.keptAs.toStdString() << ".";
  }
  std::cerr << "\n";
  return kExitSuccess;
}

}  // namespace

TCommand BackupsCommand() {
  return {"backups",
          "[FILE]",
          "Lists the kept backups, newest first: those of every data file, or those of FILE "
          "(a data file's name, such as QMKSAFES.DAT). Each is named as restore takes it.",
          0,
          1,
          {},
          false,
          RunBackups};
}

TCommand RestoreCommand() {
  return {"restore",
          "BACKUP",
          "Puts a backup (named as backups prints it, or by its bare name) back in place of "
          "its data file; the current version is kept as a backup first. Refused while a "
          "Quillmark runs in the data folder, when the backup cannot be read, and over a file "
          "that cannot be read.",
          1,
          1,
          {},
          false,
          RunRestore};
}
