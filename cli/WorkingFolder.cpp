#include "cli/WorkingFolder.h"

#include <QDir>
#include <QFileInfo>
#include <iostream>

#include "cli/CommandTypes.h"
#include "cli/GuiSettings.h"
#include "cli/TerminalText.h"

QString ChosenDataFolder(const std::optional<std::string>& fromCommandLine) {
  QString folder;
  if (fromCommandLine) {
    folder = QString::fromLocal8Bit(*fromCommandLine);
  } else if (const QString fromEnvironment = qEnvironmentVariable("QUILLMARK_DATA");
             !fromEnvironment.isEmpty()) {
    folder = fromEnvironment;
  } else {
    folder = QDir::home().filePath(QStringLiteral("Quillmark"));
  }
  return QDir::cleanPath(QDir::current().absoluteFilePath(folder));
}

void EnterDataFolder(const QString& folder) {
  const QFileInfo info(folder);
  if (!info.isDir()) {
    throw Failure("No data folder " + folder.toStdString() + ".");
  }
  if (!QDir::setCurrent(folder)) {
    throw Failure("Cannot enter the data folder " + folder.toStdString() + ".");
  }
}

std::unique_ptr<TDataFolder> ClaimForWriting(const TCliContext& context, TUnfinishedRekey rekey) {
  try {
    return std::make_unique<TDataFolder>(context.dataFolder, ReadGuiSettings().KeepBackups, rekey);
  } catch (const EDataFolderClaim& refused) {
    throw Failure(refused.what());
  }
}

void TellMergeNotice(const std::string& notice) {
  if (!notice.empty()) std::cerr << ShownText(notice) << "\n";
}
