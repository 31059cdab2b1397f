#include "CliTestSupport.h"

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <utility>

SAFEINFO MakeAccount(const std::string& account, const std::string& userId,
                     const std::string& password, const std::string& url, int32_t day,
                     int32_t month, int32_t year, const std::string& remarks) {
  return {account, userId, password, url, day, month, year, remarks};
}

QProcessEnvironment CliEnvironment(const QString& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("QUILLMARK_PASSPHRASE"));
  env.remove(QStringLiteral("QUILLMARK_DATA"));
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
             QStringLiteral("unix:path=") + home + QStringLiteral("/no-bus"));
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  return env;
}

void TCliTest::SetUp() {
  ASSERT_TRUE(root_.isValid());
  data_ = root_.filePath(QStringLiteral("data"));
  home_ = root_.filePath(QStringLiteral("home"));
  ASSERT_TRUE(QDir().mkpath(data_));
  ASSERT_TRUE(QDir().mkpath(home_));
}

std::string TCliTest::DataPath(const std::string& name) const {
  return QDir(data_).filePath(QString::fromStdString(name)).toStdString();
}

SAFEINFOARRAY TCliTest::PersonalAccounts() {
  return {
      MakeAccount("Mail", "alice", "pw\"1,x", "https://mail.example", 1, 2, 2024,
                  "main, \"quoted\" box"),
      MakeAccount("Bank", "alice99", "b4nk", "", 15, 11, 2023, ""),
      MakeAccount("Caf\xE9", "bob", "\x80uro", "http://cafe.example", 3, 4, 2022, "the caf\xE9")};
}

void TCliTest::MakeStandardFolder() {
  WriteSafesFile(DataPath("QMKSAFES.DAT"),
                 {MakeSafe("Personal", "Alice", "QMKAAAAA.DAT", "SECRET1", 7, 3, 2021),
                  MakeSafe("Work", "Alice", "QMKBBBBB.DAT", "WORK", 1, 12, 2022),
                  MakeSafe("Home", "Bob", "QMKCCCCC.DAT", "HOME1", 2, 2, 2020),
                  MakeSafe("HOME", "Carol", "QMKDDDDD.DAT", "HOME2", 3, 3, 2020)});
  WriteSafeFile(DataPath("QMKAAAAA.DAT"), PersonalAccounts());
}

TCliResult TCliTest::RunProgram(const QString& program, const QStringList& args,
                                const QProcessEnvironment& env, const std::string& input) const {
  QProcess process;
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(root_.path());
  process.start(program, args);
  EXPECT_TRUE(process.waitForStarted(10000));
  process.write(input.data(), static_cast<qint64>(input.size()));
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(30000));
  TCliResult result;
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = process.readAllStandardOutput().toStdString();
  result.err = process.readAllStandardError().toStdString();
  return result;
}

TCliResult TCliTest::RunPlain(const QStringList& args, const QProcessEnvironment& env,
                              const std::string& input) const {
  return RunProgram(QString::fromStdString(program_), args, env, input);
}

TCliResult TCliTest::RunInShell(const QString& setup, const QStringList& args,
                                const QString& redirect, const std::string& input) const {
  // The program and its arguments reach the shell as its own arguments, never as its text.
  const QString script = setup + QStringLiteral("\nexec \"$0\" \"$@\" ") + redirect;
  return RunProgram(QStringLiteral("/bin/sh"),
                    QStringList{QStringLiteral("-c"), script, QString::fromStdString(program_),
                                QStringLiteral("--data"), data_} +
                        args,
                    CliEnvironment(home_), input);
}

TCliResult TCliTest::Run(const QStringList& args, const std::string& input) const {
  return RunPlain(QStringList{QStringLiteral("--data"), data_} + args, CliEnvironment(home_),
                  input);
}

pid_t TCliTest::StartOnTerminal(const std::vector<std::string>& args, int& master) const {
  // Everything the child needs is made before the fork: it only sets and starts.
  const QProcessEnvironment env = CliEnvironment(home_);
  std::vector<std::pair<std::string, std::string>> variables;
  for (const QString& key : env.keys()) {
    variables.emplace_back(key.toStdString(), env.value(key).toStdString());
  }
  std::vector<std::string> words = {program_, "--data", data_.toStdString()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child == 0) {
    for (const auto& [key, value] : variables) setenv(key.c_str(), value.c_str(), 1);
    unsetenv("QUILLMARK_PASSPHRASE");
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

std::string TCliTest::ReadUntil(int master, const std::string& text) {
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (seen.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 200) <= 0) continue;
    char buffer[256];
    const ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(count));
  }
  return seen;
}

void TCliTest::ExpectPromptWithoutEcho(int master, const std::string& prompt) {
  const std::string seen = ReadUntil(master, prompt);
  EXPECT_NE(seen.find(prompt), std::string::npos) << seen;
  termios settings{};
  ASSERT_EQ(tcgetattr(master, &settings), 0);
  EXPECT_EQ(settings.c_lflag & ECHO, 0u);
}

SAFEINFOARRAY TCliTest::ReadAccounts(const std::string& fileName) const {
  SAFEINFOARRAY accounts;
  const TReadResult result = ReadSafeFileResult(DataPath(fileName), accounts, false);
  EXPECT_TRUE(result.outcome == TReadOutcome::Read) << result.message;
  return accounts;
}

QUILLMARKSARRAY TCliTest::ReadSafes() const {
  QUILLMARKSARRAY safes;
  const TReadResult result = ReadSafesFileResult(DataPath("QMKSAFES.DAT"), safes);
  EXPECT_TRUE(result.outcome == TReadOutcome::Read) << result.message;
  return safes;
}

std::map<std::string, std::string> TCliTest::FolderBytes() const {
  std::map<std::string, std::string> files;
  for (const std::string& folder : {std::string(), std::string("backups/")}) {
    for (const std::string& name : FolderEntries(DataPath(folder))) {
      if (QFileInfo(QString::fromStdString(DataPath(folder + name))).isFile()) {
        files[folder + name] = ReadFileBytes(DataPath(folder + name));
      }
    }
  }
  return files;
}

void TCliTest::RunInstalledCopy() {
  const QString copy = root_.filePath(QStringLiteral("installed/bin/quillmark-cli"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path()));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QMK_CLI_PROGRAM), copy));
  program_ = copy.toStdString();
}

QString TCliTest::UserSettingsFile() const {
  return home_ + QStringLiteral("/.config/Quillmark - by Orvanto/Quillmrk.ini");
}

void TCliTest::WriteUserSettings(const QByteArray& content) const {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(UserSettingsFile()).path()));
  WriteFileBytes(UserSettingsFile(), content);
}

void TCliTest::ExpectRefusedWritingNothing(std::span<const TRefusalCase> cases,
                                           const std::string& typedSecret) const {
  const std::map<std::string, std::string> before = FolderBytes();
  for (const TRefusalCase& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const TCliResult result = Run(c.args, c.input);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    if (!typedSecret.empty()) {
      EXPECT_EQ(result.err.find(typedSecret), std::string::npos) << "a typed password was shown";
    }
    EXPECT_TRUE(FolderBytes() == before) << "something was written";
  }
}
