/*
 * Writes options as usage lines show them, reads option values out of the parsed arguments, and
 * resolves file names given by the caller.
 */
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

std::optional<int> TArguments::WholeNumber(const std::string& option, int low, int high) const {
  const auto given = Value(option);
  if (!given) return std::nullopt;
  bool ok = false;
  const int value = QString::fromStdString(*given).toInt(&ok, 10);
  // Text that is no number, or one too large for an int, clears ok. With limits 1 and 60, "0",
  // "61" and "ten" are all refused.
  if (!ok || value < low || value > high) {
    throw UsageError("--" + option + " needs a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high));
  }
  return value;
}

QString TCliContext::CallerPath(const std::string& fileName) const {
  // The data folder is the current directory while a command runs, so a relative name must be
  // joined to callerFolder; an absolute one stays as it is.
  return QDir(callerFolder)
      .absoluteFilePath(QFile::decodeName(QByteArray::fromStdString(fileName)));
}
