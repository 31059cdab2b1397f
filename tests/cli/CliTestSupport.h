#pragma once

// Runs the built quillmark-cli on a data folder of its own, made with the storage writers.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "storage/QuillmarkFileAccessU.h"
#include "tests/support/Files.h"
#include "tests/support/Records.h"

struct TCliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A command that is refused: its arguments, its standard input, the exit code and a part of
// the message it gives.
struct TRefusalCase {
  QStringList args;
  std::string input;
  int exitCode;
  const char* message;
};

SAFEINFO MakeAccount(const std::string& account, const std::string& userId,
                     const std::string& password, const std::string& url, int32_t day,
                     int32_t month, int32_t year, const std::string& remarks);

// The environment every run gets: no passphrase or data folder from the caller's, a
// home of the test's own, the offscreen platform, no reachable desktop bus.
QProcessEnvironment CliEnvironment(const QString& home);

class TCliTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // A file in the data folder.
  std::string DataPath(const std::string& name) const;
  // The safes Personal (password SECRET1, three accounts), Work (no file yet), Home and HOME.
  void MakeStandardFolder();
  static SAFEINFOARRAY PersonalAccounts();

  // quillmark-cli --data <the data folder> args..., with input on standard input.
  TCliResult Run(const QStringList& args, const std::string& input = {}) const;
  // quillmark-cli args... in env, started in the test's folder.
  TCliResult RunPlain(const QStringList& args, const QProcessEnvironment& env,
                      const std::string& input = {}) const;
  // quillmark-cli --data <the data folder> args..., started by sh in the test's folder
  // after the shell commands setup (such as "ulimit -f 1"), with the shell redirections
  // redirect (such as ">/dev/full" or ">&-") applied to it.
  TCliResult RunInShell(const QString& setup, const QStringList& args, const QString& redirect,
                        const std::string& input = {}) const;

  // quillmark-cli --data <the data folder> args... on a pseudo-terminal of its own, in the
  // test's environment without a container passphrase; the child, its terminal in master.
  pid_t StartOnTerminal(const std::vector<std::string>& args, int& master) const;
  // Reads from the terminal until text appears, the output ends or 20 s pass; all it read.
  static std::string ReadUntil(int master, const std::string& text);
  // Reads from the terminal until prompt appears and expects it there with echo off.
  static void ExpectPromptWithoutEcho(int master, const std::string& prompt);

  SAFEINFOARRAY ReadAccounts(const std::string& fileName) const;
  QUILLMARKSARRAY ReadSafes() const;
  // Every file of the data folder and of its backups folder with its bytes: what a
  // command that writes nothing leaves as it was.
  std::map<std::string, std::string> FolderBytes() const;
  // Runs each case and expects its exit code and message and nothing written; with a
  // typedSecret, expects no message to hold it.
  void ExpectRefusedWritingNothing(std::span<const TRefusalCase> cases,
                                   const std::string& typedSecret = {}) const;

  // From now on runs a copy of quillmark-cli in a folder of its own, as an installed one
  // runs: it reads the settings that WriteUserSettings writes.
  void RunInstalledCopy();
  // The settings file of the test's user (in its configuration folder).
  QString UserSettingsFile() const;
  void WriteUserSettings(const QByteArray& content) const;

  QTemporaryDir root_;
  QString data_;
  QString home_;
  std::string program_ = QMK_CLI_PROGRAM;

 private:
  TCliResult RunProgram(const QString& program, const QStringList& args,
                        const QProcessEnvironment& env, const std::string& input) const;
};
