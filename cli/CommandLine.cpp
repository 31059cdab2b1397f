/*
 * Turns the words of the command line into a TCommandLine and builds the usage, help and version
 * texts. ParseCommandLine takes the program's own options up to the first other word, looks that
 * word up in the command table and hands the rest to ParseCommandWords, which fills the arguments
 * and checks them against the command's limits. Both go through TakeProgramOption, so --data,
 * --help and --version work on either side of the command. Wrong input raises a usage error as
 * soon as it is met.
 */
#include "cli/CommandLine.h"

#include <sstream>

#include "cli/CommandTable.h"
#include "cli/Suggestion.h"

namespace {

constexpr const char* kProgram = "quillmark-cli";
constexpr std::size_t kHelpWidth = 79;

// text cut into lines of at most kHelpWidth columns at blanks, each line indented.
std::string Wrapped(const std::string& text, std::size_t indent) {
  // Reading by words folds runs of blanks and line breaks in the text into single blanks; an empty
  // text gives an empty result.
  std::istringstream words(text);
  std::string result;
  std::string line;
  std::string word;
  while (words >> word) {
    // The 1 is the blank before the word. With indent 6 and a line of 68 characters, a word of 4
    // still fits (6 + 68 + 1 + 4 = 79) and one of 5 starts a new line. A word wider than the whole
    // line is not cut; it stands on a line of its own.
    if (!line.empty() && indent + line.size() + 1 + word.size() > kHelpWidth) {
      result += std::string(indent, ' ') + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) result += std::string(indent, ' ') + line + "\n";
  return result;
}

// A bare "--" is no option, and neither is a word with a single dash such as "-x", which ends up
// as an argument or as the command's name.
bool IsOption(const std::string& word) {
  return word.size() > 2 && word.compare(0, 2, "--") == 0;
}

bool IsHelp(const std::string& word) {
  return word == "--help" || word == "-h";
}

const TOptionSpec* FindOption(const TCommand& command, const std::string& name) {
  for (const TOptionSpec& option : command.options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// " (did you mean 'list'?)" for a word one or two letters off a single candidate.
std::string Suggestion(const std::string& word, const std::vector<std::string>& candidates) {
  // The text starts with "; " because callers append it directly to their message; without a clear
  // candidate it is empty and the message stays as it was.
  const std::optional<std::string> nearest = ClearlyNearest(word, candidates);
  return nearest ? "; did you mean '" + *nearest + "'?" : "";
}

// A null command means that the option stood before the command, so only the program's own options
// are offered as suggestions.
std::string UnknownOption(const std::string& word, const TCommand* command) {
  std::vector<std::string> names = {"--data", "--help", "--version"};
  if (command != nullptr) {
    for (const TOptionSpec& option : command->options) names.push_back("--" + option.name);
  }
  return "unknown option " + word + (command != nullptr ? " for " + command->name : "") +
         Suggestion(word, names);
}

// The program's own options, wherever they stand; false for any other word.
bool TakeProgramOption(const std::vector<std::string>& words, std::size_t& i, TCommandLine& line) {
  const std::string& word = words[i];
  if (IsHelp(word)) {
    line.help = true;
  } else if (word == "--version") {
    line.version = true;
  } else if (word == "--data") {
    if (line.dataFolder) throw UsageError("option --data given twice");
    // An empty folder is refused here, while a command's option may be given an empty value.
    if (i + 1 >= words.size() || words[i + 1].empty()) {
      throw UsageError("option --data needs a folder");
    }
    // Moves the caller's index onto the folder, so that the caller's loop steps past both words.
    line.dataFolder = words[++i];
  } else {
    return false;
  }
  return true;
}

// Arguments and options in any order; "--" ends the options, so a name that begins with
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
    // The program's options are tried first, so a command's own option named data, help or version
    // would not be reached.
    if (!optionsEnded && TakeProgramOption(words, i, line)) continue;
    if (optionsEnded || !IsOption(word)) {
      line.arguments.positional.push_back(word);
      continue;
    }
    const std::string name = word.substr(2);
    const TOptionSpec* option = FindOption(command, name);
    if (option == nullptr) throw UsageError(UnknownOption(word, &command));
    // A switch is stored with an empty text, so Has also finds a repeated switch.
    if (line.arguments.Has(name)) throw UsageError("option " + word + " given twice");
    std::string value;
    if (!option->valueName.empty()) {
      if (i + 1 >= words.size()) throw UsageError("option " + word + " needs a value");
      // The next word is the value whatever it looks like, even "--" or another option: "--owner
      // --help" makes "--help" the owner.
      value = words[++i];
    }
    line.arguments.options[name] = value;
  }
  // line.help may have been set before the command too, so "--help create" and "create --help"
  // both ask for the command's help.
  line.commandHelp = line.help;
  // Leaves before the counts are checked, so help can be had without the required arguments. An
  // unknown option has already raised its error by then.
  if (line.commandHelp || line.version) return;
  const std::size_t count = line.arguments.positional.size();
  if (count < command.minArguments) throw UsageError("too few arguments for " + command.name);
  if (command.maxArguments != kAnyNumber && count > command.maxArguments) {
    throw UsageError("too many arguments for " + command.name);
  }
  // Runs last, so the check can rely on the number of arguments. The handler is optional, and
  // calling an empty std::function would throw.
  if (command.checkArguments) command.checkArguments(line.arguments);
}

std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const TCommand& command : CommandTable()) names.push_back(command.name);
  return names;
}

}  // namespace

void ParseCommandLine(const std::vector<std::string>& words, TCommandLine& line) {
  std::size_t i = 0;
  // Stops at the first word that is not an option, which is then the command. A "--" here is taken
  // for the command's name and reported as unknown.
  for (; i < words.size() && (IsOption(words[i]) || IsHelp(words[i])); ++i) {
    if (!TakeProgramOption(words, i, line)) throw UsageError(UnknownOption(words[i], nullptr));
  }
  if (i == words.size()) {
    if (!line.help && !line.version) throw UsageError("no command given");
    return;
  }
  // Set before the remaining words are parsed, so it is still there for the caller when one of
  // them raises a usage error.
  line.command = FindCommand(words[i]);
  if (line.command == nullptr) {
    throw UsageError("unknown command " + words[i] + Suggestion(words[i], CommandNames()));
  }
  ParseCommandWords(*line.command, words, i + 1, line);
}

std::string VersionText() {
  return std::string(kProgram) + " (Quillmark) " + QMK_CLI_VERSION + "\n";
}

std::string UsageLine(const TCommand& command) {
  std::string line = std::string("Usage: ") + kProgram + " [--data DIR] " + command.name;
  if (!command.usage.empty()) line += " " + command.usage;
  return line;
}

std::string CommandHelp(const TCommand& command) {
  std::ostringstream text;
  // Wrapped ends its last line itself, so the single line break before "Options:" leaves one blank
  // line.
  text << UsageLine(command) << "\n\n" << Wrapped(command.help, 0) << "\nOptions:\n";
  for (const TOptionSpec& option : command.options) {
    text << "  " << OptionUsage(option) << "\n" << Wrapped(option.help, 6);
  }
  text << "  --data DIR\n      The data folder (before or after the command).\n"
       << "  -h, --help\n      Shows this text.\n"
       << "  --version\n      Shows the program's version.\n";
  return text.str();
}

std::string ProgramHelp() {
  std::ostringstream text;
  text << "Usage: " << kProgram << " [--data DIR] COMMAND [ARGS] [OPTIONS]\n\n"
       << "Works with the Quillmark safes in a data folder from a terminal.\n\n"
       << "Options, before or after the command:\n"
       << "  --data DIR\n"
       << "      The data folder; else $QUILLMARK_DATA, else ~/Quillmark.\n"
       << "  -h, --help\n"
       << "      Shows this text (with a command: that command's help).\n"
       << "  --version\n"
       << "      Shows the program's version.\n\n"
       << "Commands:\n";
  for (const TCommand& command : CommandTable()) {
    text << "  " << command.name;
    if (!command.usage.empty()) text << " " << command.usage;
    text << "\n" << Wrapped(command.help, 6);
    for (const TOptionSpec& option : command.options) {
      // Options are indented two columns deeper than in CommandHelp, since they stand below their
      // command here.
      text << "    " << OptionUsage(option) << "\n" << Wrapped(option.help, 8);
    }
  }
  text << "\n"
       << Wrapped(
              "Exit status: 0 on success; 1 on failure (check: a problem was found; search: "
              "nothing matched); 2 on a usage error.",
              0)
       << Wrapped(
              "The container passphrase comes from $QUILLMARK_PASSPHRASE, else the "
              "desktop's Secret Service, else the built-in default.",
              0);
  return text.str();
}
