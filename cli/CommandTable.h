#pragma once

// The command table of quillmark-cli, which main() parses the command line against.

#include <string>
#include <vector>

#include "cli/CommandTypes.h"

// Every command, in the order of the help text.
const std::vector<TCommand>& CommandTable();
const TCommand* FindCommand(const std::string& name);
