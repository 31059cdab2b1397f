#pragma once

// The command line: quillmark-cli [--data DIR] COMMAND [ARGS] [OPTIONS]. The program's own
// options (--data DIR, --help or -h, --version) may stand before or after the command.

#include <optional>
#include <string>
#include <vector>

#include "cli/CommandTypes.h"

// What stands before and at the command.
struct TCommandLine {
  std::optional<std::string> dataFolder;  // --data DIR
  bool help = false;                      // --help before any command, or no command
  bool version = false;                   // --version anywhere
  const TCommand* command = nullptr;
  TArguments arguments;
  bool commandHelp = false;  // --help with a command
};

// Parses argv without the program's name into line; a wrong command line raises a usage
// error, with line.command set when the command was recognised.
void ParseCommandLine(const std::vector<std::string>& words, TCommandLine& line);

// The texts of --help and --version.
std::string VersionText();
std::string ProgramHelp();
std::string CommandHelp(const TCommand& command);
// "Usage: quillmark-cli [--data DIR] NAME USAGE"
std::string UsageLine(const TCommand& command);
