// The command line's conventions: usage errors, help, the data folder.

#include <QDir>

#include "CliTestSupport.h"

namespace {

class CommandLineTest : public TCliTest {};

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
    EXPECT_EQ(result.out, "") << shown;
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

}  // namespace
