// restore: a kept backup put back in place of its data file.

#include "cli/RestoreCommand.h"

#include <QDir>
#include <QFileInfo>
#include <iostream>

#include "cli/BackupNames.h"
#include "cli/PassphraseHint.h"
#include "cli/WorkingFolder.h"
#include "state/Backups.h"

namespace {

// The name is settled first, against the marked backups and then the kept ones, and the folder is
// claimed only for a backup that was found. A mistyped name therefore fails without a claim.
int RunRestore(TCliContext& context, const TArguments& arguments) {
  const QString given = FileNameArgument(arguments.positional[0]);
  TBackup backup;
  const QString wanted = BackupArgument(context, arguments.positional[0]);
  // The list is matched by bare file name, so any folder part of wanted is cut off first. Testing
  // this before the lookup gives such a backup its own explanation.
  if (ListMarkedBackups(context.dataFolder).contains(QFileInfo(wanted).fileName())) {
    throw Failure("The backup " + given.toStdString() +
                  " is kept under an old container passphrase, which a rekey could not move "
                  "to the one in force; it cannot be restored under it. Nothing was restored.");
  }
  // On success this fills backup, which both the restore and the closing message use.
  if (!FindBackup(context.dataFolder, wanted, backup)) {
    throw Failure("No backup " + given.toStdString() + " in " +
                  QDir(context.dataFolder).filePath(BackupsFolderName).toStdString() +
                  "; 'quillmark-cli backups' lists them.");
  }
  // The claim is held by this pointer until the function returns, so it covers the whole restore.
  const std::unique_ptr<TDataFolder> folder = ClaimForWriting(context);
  const TRestoreResult result = folder->Restore(backup);
  if (!result.ok) {
    throw Failure(WithPassphraseHint(result.message.toStdString(), result.otherPassphrase));
  }
  std::cerr << "Restored " << backup.dataFileName.toStdString() << " from "
            << ListedName(backup).toStdString() << ".";
  // With no name in keptAs, the sentence about the replaced version is left out.
  if (!result.keptAs.isEmpty()) {
    std::cerr << " The version it replaced is kept as " << BackupsFolderName << "/"
              << result.keptAs.toStdString() << ".";
  }
  std::cerr << "\n";
  return kExitSuccess;
}

}  // namespace

TCommand RestoreCommand() {
  return {"restore",
          "BACKUP",
          "Puts a backup (named as backups prints it, by its bare name, or by a path to it "
          "from the current folder) back in place of "
          "its data file; the current version is kept as a backup first. Refused while a "
          "Quillmark runs in the data folder, when the backup cannot be read, and over a file "
          "that cannot be read.",
          1,
          1,
          {},
          false,
          RunRestore};
}
