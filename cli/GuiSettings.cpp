#include "cli/GuiSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "state/SettingsLocation.h"

namespace {

// The GUI's application name decides its configuration folder.
constexpr const char* kGuiApplicationName = "Quillmark - by Orvanto";

QString GuiProgramFolder() {
  const QString installed =
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../lib/quillmark"));
  if (QFileInfo(installed).isDir()) return QDir::cleanPath(installed);
  return QCoreApplication::applicationDirPath();
}

}  // namespace

QString GuiSettingsFile() {
  const QString ownName = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName(QString::fromLatin1(kGuiApplicationName));
  const QString fileName = SettingsFileIn(GuiProgramFolder());
  QCoreApplication::setApplicationName(ownName);
  return fileName;
}

TSettings ReadGuiSettings() {
  return ReadSettings(GuiSettingsFile());
}
