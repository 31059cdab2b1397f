/*
 * Holds the command table that parsing and help share, and small helpers for the handlers'
 * arguments and paths.
 */
#include "cli/Commands.h"

#include <QDir>
#include <QFile>

#include "cli/BackupCommands.h"
#include "cli/RekeyCommand.h"

std::optional<std::string> TArguments::Value(const std::string& option) const {
  const auto found = options.find(option);
  if (found == options.end()) return std::nullopt;
  return found->second;
}

// Needed because the data folder is the current directory while a command runs; an absolute name
// passes through unchanged.
QString TCliContext::CallerPath(const std::string& fileName) const {
  return QDir(callerFolder)
      .absoluteFilePath(QFile::decodeName(QByteArray::fromStdString(fileName)));
}

// Built on the first call and kept until exit, so pointers from FindCommand stay valid.
const std::vector<TCommand>& CommandTable() {
  static const std::vector<TCommand> table = {
      ListCommand(),   ShowCommand(),  SearchCommand(),  ClipCommand(),    ExportCommand(),
      ImportCommand(), CheckCommand(), BackupsCommand(), RestoreCommand(), RekeyCommand(),
  };
  return table;
}

const TCommand* FindCommand(const std::string& name) {
  for (const TCommand& command : CommandTable()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}
