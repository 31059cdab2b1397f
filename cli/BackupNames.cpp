/*
 * Translates between the backup and data file names that users type or read and those the lookups
 * take. Both argument readers decode the text first, keep one without a slash as a bare name, and
 * resolve others through CallerPath. BackupArgument undoes the prefix that ListedName adds.
 */
#include "cli/BackupNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ListedName(const TBackup& backup) {
  return QString(BackupsFolderName) + QLatin1Char('/') + backup.name;
}

QString FileNameArgument(const std::string& argument) {
  return QFile::decodeName(QByteArray::fromStdString(argument));
}

QString DataFileArgument(const TCliContext& context, const std::string& argument) {
  const QString given = FileNameArgument(argument);
  if (!given.contains(QLatin1Char('/'))) return given;
  const QFileInfo path(context.CallerPath(argument));
  if (QDir(path.path()).canonicalPath() != QDir(context.dataFolder).canonicalPath()) {
    throw Failure(given.toStdString() + " is not in the data folder " +
                  context.dataFolder.toStdString() + ".");
  }
  return path.fileName();
}

QString BackupArgument(const TCliContext& context, const std::string& argument) {
  const QString given = FileNameArgument(argument);
  const QString listed = QString(BackupsFolderName) + QLatin1Char('/');
  // Only this exact prefix is removed: "backups/A" becomes "A", while "./backups/A" goes on as a
  // path.
  const QString name = given.startsWith(listed) ? given.mid(listed.size()) : given;
  if (!name.contains(QLatin1Char('/'))) return name;
  return context.CallerPath(argument);
}
