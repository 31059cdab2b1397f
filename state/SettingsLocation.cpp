#include "state/SettingsLocation.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString& SettingsFileOverride() {
  static QString fileName;
  return fileName;
}

// mkdir's mode is cut by the umask; chmod afterwards gives exactly 0700.
bool MakePrivateFolder(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  if (::mkdir(native.constData(), S_IRWXU) != 0) return QFileInfo(path).isDir();
  return ::chmod(native.constData(), S_IRWXU) == 0;
}

}  // namespace

bool MakePrivateFolders(const QString& folder) {
  const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
  if (QFileInfo(clean).isDir()) return true;
  const QString parent = QFileInfo(clean).path();
  if (parent != clean && !MakePrivateFolders(parent)) return false;
  return MakePrivateFolder(clean);
}

QString SettingsFileName() {
  if (!SettingsFileOverride().isEmpty()) return SettingsFileOverride();
  return SettingsFileIn(QCoreApplication::applicationDirPath());
}

QString SettingsFileIn(const QString& programFolder) {
  const QString name = QString::fromLatin1(SettingsBaseName);
  const QFileInfo program(programFolder);
  if (program.isDir() && program.isWritable()) return QDir(programFolder).filePath(name);
  // An installed program's folder belongs to the system: keep the settings with the user's.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  MakePrivateFolders(folder);
  return QDir(folder).filePath(name);
}

QString SetSettingsFileName(const QString& fileName) {
  QString previous = SettingsFileOverride();
  SettingsFileOverride() = fileName;
  return previous;
}
