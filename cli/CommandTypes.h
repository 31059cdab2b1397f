#pragma once

// What every command of quillmark-cli is made of and works with: its name, usage line,
// help text, options and handler; the arguments it is given; how it fails.

#include <QString>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "state/ContainerKey.h"

// Exit statuses of every command.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // also: check found a problem, search matched nothing
inline constexpr int kExitUsage = 2;    // nothing was written on standard output

// A failure that ends the command with its message on standard error.
class ECliError : public std::runtime_error {
 public:
  ECliError(const std::string& message, int exitCode)
      : std::runtime_error(message), exitCode_(exitCode) {}
  int ExitCode() const { return exitCode_; }

 private:
  int exitCode_;
};
// The command line is wrong: exit status 2.
inline ECliError UsageError(const std::string& message) {
  return ECliError(message, kExitUsage);
}
// The command could not do its work: exit status 1.
inline ECliError Failure(const std::string& message) {
  return ECliError(message, kExitFailure);
}

// An option of a command, written after its arguments: "--name" or "--name VALUE".
struct TOptionSpec {
  std::string name;       // without the leading "--"
  std::string valueName;  // empty for a switch
  std::string help;
};
// "--name VALUE", or "--name" for a switch.
std::string OptionUsage(const TOptionSpec& option);
// "[--length N] [--no-lower]": the options as a usage line shows each.
std::string OptionsUsage(const std::vector<TOptionSpec>& options);

// A command's arguments and options as given (UTF-8, as the terminal passed them).
struct TArguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;  // a switch maps to an empty text

  bool Has(const std::string& option) const { return options.count(option) != 0; }
  std::optional<std::string> Value(const std::string& option) const;
  // The whole number the option gives, from low to high, or none when it is not given;
  // a usage error for any other value.
  std::optional<int> WholeNumber(const std::string& option, int low, int high) const;
};

// What every command works with.
struct TCliContext {
  QString dataFolder;    // absolute; the current directory while the command runs
  QString callerFolder;  // the current directory the program was started in
  // Where the container passphrase came from, looked up once before the command runs.
  TPassphraseSource passphraseSource = TPassphraseSource::Default;

  // A file named on the command line, relative to where the program was started.
  QString CallerPath(const std::string& fileName) const;
};

using TCommandHandler = std::function<int(TCliContext&, const TArguments&)>;
// Raises a usage error for arguments that the command cannot take, before anything starts.
using TArgumentCheck = std::function<void(const TArguments&)>;

struct TCommand {
  std::string name;
  std::string usage;  // the arguments and options after the name, as shown in usage lines
  std::string help;   // what the command does, one paragraph
  std::size_t minArguments = 0;
  std::size_t maxArguments = 0;  // kAnyNumber for a list
  std::vector<TOptionSpec> options;
  bool needsClipboard = false;  // runs with a GUI application for the desktop's clipboard
  TCommandHandler run;
  TArgumentCheck checkArguments = nullptr;  // optional
  // false: runs where it was started, without a data folder or the container passphrase.
  bool usesDataFolder = true;
};
inline constexpr std::size_t kAnyNumber = static_cast<std::size_t>(-1);
