#include "cli/CommandLine.h"

#include <sstream>

namespace {

constexpr const char* kProgram = "quillmark-cli";

bool IsOption(const std::string& word) {
  return word.size() > 2 && word.compare(0, 2, "--") == 0;
}

const TOptionSpec* FindOption(const TCommand& command, const std::string& name) {
  for (const TOptionSpec& option : command.options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Arguments first, then options; "--" ends the options, so a name that begins with
// "--" can still be given.
void ParseCommandWords(const TCommand& command, const std::vector<std::string>& words,
                       std::size_t from, TCommandLine& line) {
  bool optionsEnded = false;
  for (std::size_t i = from; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !IsOption(word)) {
      line.arguments.positional.push_back(word);
      continue;
    }
    const std::string name = word.substr(2);
    if (name == "help") {
      line.commandHelp = true;
      continue;
    }
    const TOptionSpec* option = FindOption(command, name);
    if (option == nullptr) throw UsageError("unknown option " + word + " for " + command.name);
    if (line.arguments.Has(name)) throw UsageError("option " + word + " given twice");
    std::string value;
    if (!option->valueName.empty()) {
      if (i + 1 >= words.size()) throw UsageError("option " + word + " needs a value");
      value = words[++i];
    }
    line.arguments.options[name] = value;
  }
  if (line.commandHelp) return;
  const std::size_t count = line.arguments.positional.size();
  if (count < command.minArguments) throw UsageError("too few arguments for " + command.name);
  if (command.maxArguments != kAnyNumber && count > command.maxArguments) {
    throw UsageError("too many arguments for " + command.name);
  }
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& words) {
  TCommandLine line;
  std::size_t i = 0;
  for (; i < words.size() && IsOption(words[i]); ++i) {
    if (words[i] == "--help") {
      line.help = true;
    } else if (words[i] == "--data") {
      if (line.dataFolder) throw UsageError("option --data given twice");
      if (i + 1 >= words.size() || words[i + 1].empty()) {
        throw UsageError("option --data needs a folder");
      }
      line.dataFolder = words[++i];
    } else {
      throw UsageError("unknown option " + words[i]);
    }
  }
  if (i == words.size()) {
    if (!line.help) throw UsageError("no command given");
    return line;
  }
  line.command = FindCommand(words[i]);
  if (line.command == nullptr) throw UsageError("unknown command " + words[i]);
  if (line.help) {
    line.commandHelp = true;
    return line;
  }
  ParseCommandWords(*line.command, words, i + 1, line);
  return line;
}

std::string UsageLine(const TCommand& command) {
  std::string line = std::string("Usage: ") + kProgram + " [--data DIR] " + command.name;
  if (!command.usage.empty()) line += " " + command.usage;
  return line;
}

std::string CommandHelp(const TCommand& command) {
  std::ostringstream text;
  text << UsageLine(command) << "\n\n" << command.help << "\n";
  if (!command.options.empty()) {
    text << "\nOptions:\n";
    for (const TOptionSpec& option : command.options) {
      std::string shown = "--" + option.name;
      if (!option.valueName.empty()) shown += " " + option.valueName;
      text << "  " << shown << "\n      " << option.help << "\n";
    }
  }
  text << "  --help\n      Shows this text.\n";
  return text.str();
}

std::string ProgramHelp() {
  std::ostringstream text;
  text << "Usage: " << kProgram << " [--data DIR] COMMAND [ARGS] [OPTIONS]\n\n"
       << "Works with the Quillmark safes in a data folder from a terminal.\n\n"
       << "Options before the command:\n"
       << "  --data DIR\n"
       << "      The data folder; else $QUILLMARK_DATA, else ~/Quillmark.\n"
       << "  --help\n"
       << "      Shows this text (after a command: that command's help).\n\n"
       << "Commands:\n";
  for (const TCommand& command : CommandTable()) {
    text << "  " << command.name;
    if (!command.usage.empty()) text << " " << command.usage;
    text << "\n      " << command.help << "\n";
    for (const TOptionSpec& option : command.options) {
      text << "      --" << option.name;
      if (!option.valueName.empty()) text << " " << option.valueName;
      text << ": " << option.help << "\n";
    }
  }
  text << "\nExit status: 0 on success; 1 on failure (check: a problem was found; search: "
          "nothing matched); 2 on a usage error.\n"
       << "The container passphrase comes from $QUILLMARK_PASSPHRASE, else the desktop's "
          "Secret Service, else the built-in default.\n";
  return text.str();
}
