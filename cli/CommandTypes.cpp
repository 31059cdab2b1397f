#include "cli/CommandTypes.h"

#include <QDir>
#include <QFile>

std::optional<std::string> TArguments::Value(const std::string& option) const {
  const auto found = options.find(option);
  if (found == options.end()) return std::nullopt;
  return found->second;
}

QString TCliContext::CallerPath(const std::string& fileName) const {
  return QDir(callerFolder)
      .absoluteFilePath(QFile::decodeName(QByteArray::fromStdString(fileName)));
}
