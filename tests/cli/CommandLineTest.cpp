// The command line's conventions: usage errors, help, the data folder.

#include <QDir>
#include <sstream>

#include "CliTestSupport.h"
#include "state/DataFolder.h"
#include "tests/support/Secrets.h"

namespace {

class CommandLineTest : public TCliTest {
 protected:
  // Every command, as the program's help lists them.
  std::vector<std::string> Commands() const {
    std::istringstream help(Run({"--help"}).out);
    std::vector<std::string> names;
    bool inCommands = false;
    for (std::string line; std::getline(help, line);) {
      if (line == "Commands:") inCommands = true;
      if (!inCommands || line.rfind("  ", 0) != 0 || line.size() < 3 || line[2] == ' ') continue;
      names.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    return names;
  }
};

TEST_F(CommandLineTest, UsageErrorsExitTwoWithNothingOnStandardOutput) {
  MakeStandardFolder();
  const std::vector<QStringList> cases = {
      {},
      {"bogus"},
      {"--verbose", "list"},
      {"list", "extra"},
      {"show"},
      {"show", "Personal", "Mail", "more"},
      {"show", "Personal", "--bogus"},
      {"show", "Personal", "--sorted", "--sorted"},
      {"search", "Personal"},
      {"export", "--output"},
      {"import", "Personal"},
      {"clip", "Personal", "Mail", "--seconds", "soon"},
      {"clip", "Personal", "Mail", "--seconds", "0"},
  };
  for (const QStringList& args : cases) {
    const TCliResult result = Run(args, "secret1\n");
    const std::string shown = args.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(result.exitCode, 2) << shown;
    EXPECT_SECRET_EQ(result.out, "") << shown;
    EXPECT_NE(result.err, "") << shown;
  }
  const TCliResult noFolder = RunPlain({"--data"}, CliEnvironment(home_));
  EXPECT_EQ(noFolder.exitCode, 2);
  EXPECT_EQ(noFolder.out, "");
}

TEST_F(CommandLineTest, HelpDescribesEveryCommandAndOption) {
  const TCliResult program = Run({"--help"});
  EXPECT_EQ(program.exitCode, 0);
  for (const char* word :
       {"list", "show", "search", "clip", "export", "import", "check", "--sorted",
        "--show-password", "--user-id", "--seconds", "--output", "--join-lines", "--data"}) {
    EXPECT_NE(program.out.find(word), std::string::npos) << word;
  }
  const TCliResult command = Run({"show", "--help"});
  EXPECT_EQ(command.exitCode, 0);
  EXPECT_EQ(command.out.rfind("Usage: quillmark-cli [--data DIR] show SAFE [ACCOUNT]", 0), 0u)
      << command.out;
  EXPECT_NE(command.out.find("--show-password"), std::string::npos);
  EXPECT_EQ(Run({"--help", "import"}).out.rfind("Usage: quillmark-cli [--data DIR] import", 0), 0u);
}

TEST_F(CommandLineTest, DataFolderComesFromTheOptionThenTheEnvironmentThenHome) {
  WriteSafesFile(DataPath("QMKSAFES.DAT"),
                 {MakeSafe("Given", "", "QMKAAAAA.DAT", "X", 1, 1, 2020)});
  const QString inHome = QDir(home_).filePath(QStringLiteral("Quillmark"));
  ASSERT_TRUE(QDir().mkpath(inHome));
  WriteSafesFile((inHome + QStringLiteral("/QMKSAFES.DAT")).toStdString(),
                 {MakeSafe("AtHome", "", "QMKAAAAA.DAT", "X", 1, 1, 2020)});
  QProcessEnvironment env = CliEnvironment(home_);
  EXPECT_EQ(RunPlain({"list"}, env).out, "AtHome\t\t2020-01-01\n");
  env.insert(QStringLiteral("QUILLMARK_DATA"), data_);
  EXPECT_EQ(RunPlain({"list"}, env).out, "Given\t\t2020-01-01\n");
  EXPECT_EQ(RunPlain({"--data", inHome, "list"}, env).out, "AtHome\t\t2020-01-01\n");
  const TCliResult missing = RunPlain({"--data", data_ + QStringLiteral("/none"), "list"}, env);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "");
}

TEST_F(CommandLineTest, VersionAndShortHelpAreTakenBeforeAndAfterEveryCommand) {
  const std::string version = "quillmark-cli (Quillmark) 1.4\n";
  const std::vector<std::string> commands = Commands();
  ASSERT_GE(commands.size(), 10u);
  for (const std::string& command : commands) {
    const QString name = QString::fromStdString(command);
    const std::string usage = "Usage: quillmark-cli [--data DIR] " + command;
    for (const QStringList& args :
         {QStringList{name, "-h"}, QStringList{"-h", name}, QStringList{name, "--help"}}) {
      const TCliResult help = Run(args);
      EXPECT_EQ(help.exitCode, 0) << command;
      EXPECT_EQ(help.out.rfind(usage, 0), 0u) << command << "\n" << help.out;
    }
    for (const QStringList& args :
         {QStringList{name, "--version"}, QStringList{"--version", name}}) {
      const TCliResult shown = Run(args);
      EXPECT_EQ(shown.exitCode, 0) << command;
      EXPECT_EQ(shown.out, version) << command;
    }
  }
  EXPECT_EQ(Run({"--version"}).out, version);
  EXPECT_EQ(Run({"-h"}).out, Run({"--help"}).out);
}

TEST_F(CommandLineTest, TheDataFolderMayBeGivenAfterTheCommand) {
  MakeStandardFolder();
  const QProcessEnvironment env = CliEnvironment(home_);
  const TCliResult list = RunPlain({"list", "--data", data_}, env);
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out.rfind("Personal\tAlice\t2021-03-07\n", 0), 0u) << list.out;
  const TCliResult show = RunPlain({"show", "Personal", "--data", data_, "Mail"}, env, "secret1\n");
  EXPECT_EQ(show.exitCode, 0) << show.err;
  EXPECT_NE(show.out.find("User id: alice\n"), std::string::npos) << show.out;
  const TCliResult twice = Run({"list", "--data", data_});
  EXPECT_EQ(twice.exitCode, 2);
  EXPECT_NE(twice.err.find("--data given twice"), std::string::npos) << twice.err;
  // After "--", it is an argument like any other.
  EXPECT_EQ(RunPlain({"show", "Personal", "--", "--data"}, env).exitCode, 1);
}

TEST_F(CommandLineTest, AMistypedCommandOrOptionIsGivenTheOneNearestName) {
  struct TCase {
    QStringList args;
    std::string suggested;  // empty: no suggestion
  };
  const std::vector<TCase> cases = {
      {{"lsit"}, "list"},
      {{"shwo"}, "show"},
      {{"LIST"}, "list"},
      {{"ls"}, "list"},
      {{"bakcups"}, "backups"},
      {{"xport"}, "export"},
      {{"restroe"}, "restore"},
      {{"port"}, ""},
      {{"frobnicate"}, ""},
      {{"show", "Personal", "--sortd"}, "--sorted"},
      {{"list", "--versoin"}, "--version"},
      {{"--dat", "x", "list"}, "--data"},
  };
  for (const TCase& c : cases) {
    const std::string shown = c.args.join(' ').toStdString();
    const TCliResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, 2) << shown;
    EXPECT_EQ(result.out, "") << shown;
    if (c.suggested.empty()) {
      EXPECT_EQ(result.err.find("did you mean"), std::string::npos) << shown << "\n" << result.err;
    } else {
      EXPECT_NE(result.err.find("; did you mean '" + c.suggested + "'?\n"), std::string::npos)
          << shown << "\n"
          << result.err;
    }
  }
}

TEST_F(CommandLineTest, ListOnAFolderWithoutSafesSaysSoOnStandardError) {
  const std::string told = "There are no safes in " + data_.toStdString() + " yet";
  const TCliResult noDirectory = Run({"list"});
  EXPECT_EQ(noDirectory.exitCode, 0);
  EXPECT_EQ(noDirectory.out, "");
  EXPECT_EQ(noDirectory.err.rfind(told, 0), 0u) << noDirectory.err;
  WriteSafesFile(DataPath("QMKSAFES.DAT"), {});
  const TCliResult emptyDirectory = Run({"list"});
  EXPECT_EQ(emptyDirectory.exitCode, 0);
  EXPECT_EQ(emptyDirectory.err.rfind(told, 0), 0u) << emptyDirectory.err;
  MakeStandardFolder();
  EXPECT_EQ(Run({"list"}).err, "");
}

// What goes to standard output is checked as export checks its own: a full device or a
// closed descriptor fails the command with one sentence.
TEST_F(CommandLineTest, AFailedWriteToStandardOutputFailsEveryCommand) {
  MakeStandardFolder();
  const std::vector<std::pair<QStringList, std::string>> cases = {
      {{"list"}, ""},
      {{"show", "Personal"}, "secret1\n"},
      {{"show", "Personal", "Mail", "--show-password"}, "secret1\n"},
      {{"search", "Personal", "mail"}, "secret1\n"},
      {{"check"}, ""},
      {{"backups"}, ""},
      {{"--help"}, ""},
      {{"list", "--version"}, ""},
  };
  {
    // A backup for backups to list.
    TDataFolder folder(data_, 10);
    ASSERT_TRUE(folder.WriteSafes({MakeSafe("Personal", "Alice", "QMKAAAAA.DAT", "SECRET1")}).ok);
  }
  for (const auto& [args, input] : cases) {
    for (const char* redirect : {">/dev/full", ">&-"}) {
      const std::string shown = args.join(' ').toStdString() + " " + redirect;
      const TCliResult result = RunInShell("", args, redirect, input);
      EXPECT_EQ(result.exitCode, 1) << shown << "\n" << result.err;
      EXPECT_NE(result.err.find("quillmark-cli: Cannot write to standard output"),
                std::string::npos)
          << shown << "\n"
          << result.err;
    }
  }
}

}  // namespace
