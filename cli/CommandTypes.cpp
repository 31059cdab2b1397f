#include "cli/CommandTypes.h"

#include <QDir>
#include <QFile>

std::string OptionUsage(const TOptionSpec& option) {
  std::string shown = "--" + option.name;
  if (!option.valueName.empty()) shown += " " + option.valueName;
  return shown;
}

std::string OptionsUsage(const std::vector<TOptionSpec>& options) {
  std::string usage;
  for (const TOptionSpec& option : options) {
    usage += (usage.empty() ? "[" : " [") + OptionUsage(option) + "]";
  }
  return usage;
}

std::optional<std::string> TArguments::Value(const std::string& option) const {
  const auto found = options.find(option);
  if (found == options.end()) return std::nullopt;
  return found->second;
}

QString TCliContext::CallerPath(const std::string& fileName) const {
  return QDir(callerFolder)
      .absoluteFilePath(QFile::decodeName(QByteArray::fromStdString(fileName)));
}
