#include "state/SettingsLocation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <optional>

#include "platform/AtomicFile.h"

const char BuildSettingsMarker[] = QMK_BUILD_SETTINGS_MARKER;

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

// A folder of this user's own: one that another user (root included) owns is never
// written into on this user's behalf.
bool IsOwnFolder(const QString& folder) {
  struct stat info {};
  return ::stat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::geteuid() && QFileInfo(folder).isWritable();
}

// The folder that the build's marker in programFolder names, if there is a marker.
std::optional<QString> BuildSettingsFolder(const QString& programFolder) {
  QFile marker(QDir(programFolder).filePath(QString::fromLatin1(BuildSettingsMarker)));
  if (!OpenRegularFile(marker)) return std::nullopt;
  const QString named = QString::fromUtf8(marker.read(4096)).section(QLatin1Char('\n'), 0, 0);
  return QDir::cleanPath(QDir(programFolder).filePath(named.trimmed()));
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
  const std::optional<QString> buildFolder = BuildSettingsFolder(programFolder);
  if (buildFolder && IsOwnFolder(*buildFolder)) {
    return QDir(*buildFolder).filePath(QString::fromLatin1(SettingsBaseName));
  }
  return UserSettingsFile();
}

QString UserSettingsFile() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString folder = QDir(config).filePath(QString::fromLatin1(SettingsFolderName));
  MakePrivateFolders(folder);
  return QDir(folder).filePath(QString::fromLatin1(SettingsBaseName));
}

QString SetSettingsFileName(const QString& fileName) {
  QString previous = SettingsFileOverride();
  SettingsFileOverride() = fileName;
  return previous;
}
