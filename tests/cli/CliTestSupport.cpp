#include "CliTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

SAFEENTRY MakeSafe(const std::string& name, const std::string& owner, const std::string& file,
                   const std::string& password, int32_t day, int32_t month, int32_t year) {
  SAFEENTRY safe;
  safe.SafeName = name;
  safe.SafeOwner = owner;
  safe.FileName = file;
  safe.SafePassword = password;
  safe.Day = day;
  safe.Month = month;
  safe.Year = year;
  return safe;
}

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

TCliResult TCliTest::RunPlain(const QStringList& args, const QProcessEnvironment& env,
                              const std::string& input) const {
  QProcess process;
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(root_.path());
  process.start(QStringLiteral(QMK_CLI_PROGRAM), args);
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

TCliResult TCliTest::Run(const QStringList& args, const std::string& input) const {
  return RunPlain(QStringList{QStringLiteral("--data"), data_} + args, CliEnvironment(home_),
                  input);
}

std::string TCliTest::ReadBytes(const std::string& path) const {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

SAFEINFOARRAY TCliTest::ReadAccounts(const std::string& fileName) const {
  SAFEINFOARRAY accounts;
  const TReadResult result = ReadSafeFileResult(DataPath(fileName), accounts, false);
  EXPECT_TRUE(result.outcome == TReadOutcome::Read) << result.message;
  return accounts;
}
