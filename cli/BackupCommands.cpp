// The backups that the writers keep: listing them and putting one back.

#include "cli/BackupCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iostream>

#include "cli/DataFolder.h"
#include "state/Backups.h"
#include "state/ContainerKey.h"

namespace {

// This is the form that RunBackups prints and BackupArgument strips again, so a listed name can be
// passed to restore unchanged.
QString ShownName(const TBackup& backup) {
  return QString(BackupsFolderName) + QLatin1Char('/') + backup.name;
}

QString Decoded(const std::string& argument) {
  return QFile::decodeName(QByteArray::fromStdString(argument));
}

// A data file by its name, or by a path from the current folder to it.
QString DataFileArgument(const TCliContext& context, const std::string& argument) {
  const QString given = Decoded(argument);
  // A text without a slash is taken as a name in the data folder, without a look at whether such a
  // file exists.
  if (!given.contains(QLatin1Char('/'))) return given;
  const QFileInfo path(context.CallerPath(argument));
  // Canonical paths resolve symbolic links and "..", so two spellings of one folder compare equal.
  // With the data folder /home/data and the current folder /home/work, "../data/QMKSAFES.DAT" is
  // accepted and gives "QMKSAFES.DAT". A folder that does not exist has an empty canonical path
  // and so differs from an existing data folder.
  if (QDir(path.path()).canonicalPath() != QDir(context.dataFolder).canonicalPath()) {
    throw Failure(given.toStdString() + " is not in the data folder " +
                  context.dataFolder.toStdString() + ".");
  }
  return path.fileName();
}

// A backup by its bare name or as backups lists it ("backups/NAME"), both in the data
// folder, or by a path from the current folder to it.
QString BackupArgument(const TCliContext& context, const std::string& argument) {
  const QString given = Decoded(argument);
  const QString listed = QString(BackupsFolderName) + QLatin1Char('/');
  // The listed prefix is tried first, so "backups/A" means the data folder's backup A even when
  // the current folder has a backups folder of its own. "./backups/A" lacks the prefix and is
  // taken as a path, and so is "backups/old/A", which still holds a slash once the prefix is gone.
  const QString name = given.startsWith(listed) ? given.mid(listed.size()) : given;
  if (!name.contains(QLatin1Char('/'))) return name;
  return context.CallerPath(argument);
}

int RunBackups(TCliContext& context, const TArguments& arguments) {
  const QString file =
      arguments.positional.empty() ? QString() : DataFileArgument(context, arguments.positional[0]);
  const std::vector<TBackup> backups = ListBackups(context.dataFolder, file);
  // Names go to standard output and the note about finding none to standard error, so a script
  // reading the list gets names only. Finding none still counts as success.
  for (const TBackup& backup : backups) std::cout << ShownName(backup).toStdString() << "\n";
  if (backups.empty())
    std::cerr << "No backups" << (file.isEmpty() ? "" : " of ") << file.toStdString() << ".\n";
  return kExitSuccess;
}

int RunRestore(TCliContext& context, const TArguments& arguments) {
  const QString given = Decoded(arguments.positional[0]);
  TBackup backup;
  // The backup is looked up before the folder is claimed, so a mistyped name is answered without
  // claiming anything. The message repeats the argument as given, not the path made from it.
  if (!FindBackup(context.dataFolder, BackupArgument(context, arguments.positional[0]), backup)) {
    throw Failure("No backup " + given.toStdString() + " in " +
                  QDir(context.dataFolder).filePath(BackupsFolderName).toStdString() +
                  "; 'quillmark-cli backups' lists them.");
  }
  // The claim is held in folder until this function returns, and so spans the whole restore.
  const std::unique_ptr<TDataFolder> folder = ClaimForWriting(context);
  LoadContainerPassphrase();
  const TRestoreResult result = folder->Restore(backup);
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
          "(a data file's name, such as QMKSAFES.DAT, or a path to it from the current "
          "folder). Each is named as restore takes it.",
          0,
          1,
          {},
          false,
          RunBackups};
}

// RunRestore reads its first positional argument without testing for it, so the command must go on
// requiring one.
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
