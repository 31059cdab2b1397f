// backups: the backups that the writers keep, newest first, each with whose it is.

#include "cli/BackupsCommand.h"

#include <iostream>
#include <map>
#include <memory>

#include "cli/BackupNames.h"
#include "cli/SafeAccess.h"
#include "cli/TerminalText.h"
#include "state/Backups.h"
#include "state/StoredText.h"
#include "storage/DataFileNames.h"

namespace {

// Whose each backup is, by its data file: the directory, or the safe the directory names
// that file for now. A directory that cannot be read is told once; the backups are listed
// all the same, since restoring one may be the way to mend it.
class TBackupOwners {
 public:
  TBackupOwners() {
    std::unique_ptr<TDirectory> directory;
    try {
      directory = std::make_unique<TDirectory>();
    } catch (const ECliError& error) {
      std::cerr << "Warning: " << error.what() << "\nThe backups' safes are not shown.\n";
      return;
    }
    known_ = true;
    for (const SAFEENTRY& safe : directory->Safes()) {
      safes_[TrimText(safe.FileName)] = ShownText(TrimText(safe.SafeName));
    }
  }

  std::string Of(const TBackup& backup) const {
    const std::string file = backup.dataFileName.toStdString();
    if (file == SafesFileName) return "the directory of safes";
    if (!known_) return "safe unknown";
    const auto safe = safes_.find(file);
    if (safe == safes_.end()) return "no safe lists this file";
    return "safe " + safe->second;
  }

 private:
  bool known_ = false;
  std::map<std::string, std::string> safes_;  // file name -> the safe's name as shown
};

int RunBackups(TCliContext& context, const TArguments& arguments) {
  const QString file =
      arguments.positional.empty() ? QString() : DataFileArgument(context, arguments.positional[0]);
  const std::vector<TBackup> backups = ListBackups(context.dataFolder, file);
  if (backups.empty()) {
    std::cerr << "No backups" << (file.isEmpty() ? "" : " of ") << file.toStdString() << ".\n";
    return kExitSuccess;
  }
  const TBackupOwners owners;
  for (const TBackup& backup : backups) {
    std::cout << ListedName(backup).toStdString() << '\t' << owners.Of(backup) << '\n';
  }
  return kExitSuccess;
}

}  // namespace

TCommand BackupsCommand() {
  return {"backups",
          "[FILE]",
          "Lists the kept backups, newest first: those of every data file, or those of FILE "
          "(a data file's name, such as QMKSAFES.DAT, or a path to it from the current "
          "folder). Each is named as restore takes it, and beside it, after a tab, whose it "
          "is: \"the directory of safes\", \"safe NAME\" for the safe whose file it is, or "
          "\"no safe lists this file\".",
          0,
          1,
          {},
          false,
          RunBackups};
}
