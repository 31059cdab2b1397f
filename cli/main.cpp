// quillmark-cli: the safes of a data folder from a terminal.

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
  context.passphraseSource = LoadContainerPassphrase();
  return line.command->run(context, line.arguments);
}

// Everything the program does once its standard descriptors are safe: the exit status.
int Run(const std::vector<std::string>& words, char* programName) {
  TCommandLine line;
  try {
    ParseCommandLine(words, line);
  } catch (const ECliError& error) {
    return ReportUsageError(error, line.command);
  }
  if (line.version) {
    std::cout << VersionText();
    return kExitSuccess;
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
    const auto application = MakeApplication(*line.command, programName);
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

// What went to standard output counts only once it is out: a full disk or device, or a
// closed descriptor, fails the command, whichever it was.
int CheckedStandardOutput(int exitCode) {
  std::cout.flush();
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && std::cout.good() && std::ferror(stdout) == 0) return exitCode;
  std::cerr << kProgram << ": Cannot write to standard output";
  if (error != 0) std::cerr << ": " << std::strerror(error);
  std::cerr << ".\n";
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  // A crash writes no decrypted text or password into a core file.
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  HoldClosedStandardDescriptors();
  return CheckedStandardOutput(Run(std::vector<std::string>(argv + 1, argv + argc), argv[0]));
}
