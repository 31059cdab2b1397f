// quillmark-cli: the safes of a data folder from a terminal.

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <cerrno>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/CommandTable.h"
#include "cli/WorkingFolder.h"
#include "desktop/GuiApplication.h"
#include "state/ContainerKey.h"
#include "storage/QuillmarkFileAccessU.h"

namespace {

constexpr const char* kProgram = "quillmark-cli";

int ReportUsageError(const ECliError& error, const TCommand* command) {
  std::cerr << kProgram << ": " << error.what() << "\n";
  if (command != nullptr) {
    std::cerr << UsageLine(*command) << "\nTry '" << kProgram << " " << command->name
              << " --help'.\n";
  } else {
    std::cerr << "Try '" << kProgram << " --help'.\n";
  }
  return kExitUsage;
}

// A standard descriptor that was closed is held by /dev/null, opened for reading only, so
// that no file the program opens takes its number: what is written to it fails and is
// told, instead of landing in that file.
void HoldClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = open("/dev/null", O_RDONLY);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

// A clipboard needs the desktop's GUI application; every other command does without.
std::unique_ptr<QCoreApplication> MakeApplication(const TCommand& command, char* programName) {
  static int argc = 1;
  static char* argv[] = {programName, nullptr};
  if (command.needsClipboard) return StartGuiApplication(argc, argv);
  return std::make_unique<QCoreApplication>(argc, argv);
}

int RunInDataFolder(const TCommandLine& line) {
  if (!line.command->usesDataFolder) {
    TCliContext context{QString(), QDir::currentPath()};
    return line.command->run(context, line.arguments);
  }
  TCliContext context{ChosenDataFolder(line.dataFolder), QDir::currentPath()};
  EnterDataFolder(context.dataFolder);
  // Taken out of the environment before anything else runs; else from the desktop's keyring.
  LoadContainerPassphrase();
  return line.command->run(context, line.arguments);
}

}  // namespace

int main(int argc, char** argv) {
  // A crash writes no decrypted text or password into a core file.
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  HoldClosedStandardDescriptors();

  const std::vector<std::string> words(argv + 1, argv + argc);
  TCommandLine line;
  try {
    ParseCommandLine(words, line);
  } catch (const ECliError& error) {
    return ReportUsageError(error, line.command);
  }
  if (line.command == nullptr) {
    std::cout << ProgramHelp();
    return kExitSuccess;
  }
  if (line.commandHelp) {
    std::cout << CommandHelp(*line.command);
    return kExitSuccess;
  }

  try {
    const auto application = MakeApplication(*line.command, argv[0]);
    return RunInDataFolder(line);
  } catch (const ECliError& error) {
    if (error.ExitCode() == kExitUsage) return ReportUsageError(error, line.command);
    std::cerr << kProgram << ": " << error.what() << "\n";
    return error.ExitCode();
  } catch (const std::exception& error) {
    std::cerr << kProgram << ": " << error.what() << "\n";
    return kExitFailure;
  }
}
