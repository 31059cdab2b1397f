// create: a new safe in the directory, made as the safe dialog makes one, refused with the
// field and the reason and nothing written.

#include <sys/wait.h>
#include <unistd.h>

#include <QDate>
#include <QRegularExpression>
#include <set>

#include "CliTestSupport.h"
#include "platform/AnsiText.h"
#include "state/SafePassword.h"
#include "tests/support/RuleCases.h"
#include "tests/support/Secrets.h"

namespace {

using CreateTest = TCliTest;

// Runs create with a name, an owner and the password typed twice, then reads the directory of
// safes back and checks the new entry or, after a refusal, that the folder is unchanged. The
// directory keeps the name, owner and password in fields filled with blanks to 40, 20 and 15
// characters, the password in capitals, and Padded builds that form for comparison. Padded leaves
// a text of full width or more as it is, so an overlong field shows up as a difference.
std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

bool IsNewSafeFileName(const std::string& name) {
  static const QRegularExpression pattern(QStringLiteral("^QMK[A-Z]{5}\\.DAT$"));
  return pattern.match(QString::fromStdString(name)).hasMatch();
}

TEST_F(CreateTest, BadInputIsRefusedWithTheFieldAndTheReasonAndNothingWritten) {
  MakeStandardFolder();
  // Values that break a rule exit with 1, a wrong set of arguments with 2. The lengths are one
  // past their limits: 41, 21 and 16 characters against 40, 20 and 15. Two empty lines are a
  // password given twice but empty, no input is one not given, and " personal " meets Personal
  // because outer blanks and case do not count.
  const TRefusalCase cases[] = {
      {{"create", "New", "--owner", "Bob"}, "pw\npx\n", 1, "The two passwords differ."},
      {{"create", "New", "--owner", "Bob"}, "pw\n", 1, "The password was not given twice."},
      {{"create", "New", "--owner", "Bob"}, "", 1, "The password was not given twice."},
      {{"create", "New", "--owner", "Bob"}, "\n\n", 1, "The password is empty"},
      {{"create", "New", "--owner", "Bob"}, " pw\n pw\n", 1, "starts or ends with a blank"},
      {{"create", "New", "--owner", "Bob"}, "p|w\np|w\n", 1, "The password holds a '|'"},
      {{"create", "New", "--owner", "Bob"}, "\xff\n\xff\n", 1, "The password is not UTF-8"},
      {{"create", "New", "--owner", "Bob"},
       "abcdefghijklmnop\nabcdefghijklmnop\n",
       1,
       "The password is longer than 15 characters"},
      {{"create", "A|B", "--owner", "Bob"}, "pw\npw\n", 1, "SAFE holds a '|'"},
      {{"create", "\u03a9", "--owner", "Bob"},
       "pw\npw\n",
       1,
       "SAFE holds the character \u03a9 (U+03A9), which Windows-1252 cannot hold"},
      {{"create", "New", "--owner", "a\tb"}, "pw\npw\n", 1, "--owner holds a control character"},
      {{"create", QString(41, 'n'), "--owner", "Bob"}, "pw\npw\n", 1, "SAFE is longer than 40"},
      {{"create", "New", "--owner", QString(21, 'o')}, "pw\npw\n", 1, "--owner is longer than 20"},
      {{"create", "  ", "--owner", "Bob"}, "pw\npw\n", 1, "SAFE is empty"},
      {{"create", " personal ", "--owner", "Bob"},
       "pw\npw\n",
       1,
       "A safe named Personal exists already"},
      {{"create", "New"}, "pw\npw\n", 2, "create needs --owner NAME"},
      {{"create", "New", "Other", "--owner", "Bob"}, "pw\npw\n", 2, "too many arguments"},
  };
  ExpectRefusedWritingNothing(cases);
}

// A name or owner that the rules refuse is told before any password is asked.
TEST_F(CreateTest, NamesAreCheckedBeforeThePasswordIsAsked) {
  MakeStandardFolder();
  const TCliResult result = Run({"create", "A|B", "--owner", "Bob"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("SAFE holds a '|'"), std::string::npos) << result.err;
  // Run gets no input here, so asking for the password first would have ended in the refusal that
  // it was not given twice.
  EXPECT_EQ(result.err.find("not given"), std::string::npos) << result.err;
}

TEST_F(CreateTest, ANewSafeIsAddedWithANewFileNameTodaysDateAndTheBackupKept) {
  MakeStandardFolder();
  const QUILLMARKSARRAY before = ReadSafes();
  const std::string directoryBefore = ReadFileBytes(DataPath("QMKSAFES.DAT"));
  // The two entries differ in case alone and are accepted as the same password.
  const TCliResult result =
      Run({"create", "Caf\u00e9 & Co", "--owner", "Z\u00fcrich"}, "open sesame\nOPEN SESAME\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_SECRET_EQ(result.out, "");

  const QUILLMARKSARRAY after = ReadSafes();
  ASSERT_EQ(after.size(), before.size() + 1);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]);
  const SAFEENTRY& made = after.back();
  // The accented letter is two bytes in the argument and one in the directory, so the name counts
  // 9 characters and gets 31 blanks.
  EXPECT_EQ(made.SafeName.str(), Padded("Caf\xe9 & Co", 40));
  EXPECT_EQ(made.SafeOwner.str(), Padded("Z\xfcrich", 20));
  EXPECT_SECRET_EQ(made.SafePassword.str(), Padded("OPEN SESAME", 15)) << "the stored form differs";
  const std::string fileName = made.FileName.str();
  EXPECT_TRUE(IsNewSafeFileName(fileName)) << fileName;
  EXPECT_NE(result.err.find("Created safe Caf\u00e9 & Co (file " + fileName + ")."),
            std::string::npos)
      << result.err;
  const QDate today = QDate::currentDate();
  EXPECT_EQ(made.Day, today.day());
  EXPECT_EQ(made.Month, today.month());
  EXPECT_EQ(made.Year, today.year());
  // The safe has no file until an account is added, as in the window.
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(DataPath(fileName))));

  const std::vector<std::string> backups = FolderEntries(DataPath("backups"));
  // The one write of the directory leaves one backup, holding the directory as it was before.
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].rfind("QMKSAFES.DAT.", 0), 0u) << backups[0];
  EXPECT_EQ(ReadFileBytes(DataPath("backups/" + backups[0])), directoryBefore);

  const TCliResult shown = Run({"show", "caf\u00e9 & co"}, "Open Sesame\n");
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_SECRET_EQ(shown.out, "");
}

// The rows that the safe dialog is tested with too (tests/app): the directory keeps what
// the dialog keeps, and the safe opens by what was typed, as the password dialog opens it.
TEST_F(CreateTest, TheStoredPasswordIsTheSafeDialogsForm) {
  int row = 0;
  std::set<std::string> fileNames;
  for (const TStoredSafePasswordCase& c : kStoredSafePasswordCases) {
    SCOPED_TRACE("row " + std::to_string(++row));
    const QString name = QStringLiteral("Safe %1").arg(row);
    const std::string typed = QString::fromUtf16(c.typed).toStdString();
    // Taken anew for each row, since the rows before it have added safes.
    const std::map<std::string, std::string> before = FolderBytes();
    const TCliResult result = Run({"create", name, "--owner", ""}, typed + "\n" + typed + "\n");
    // A row without a stored form is a password that has to be refused.
    if (c.stored == nullptr) {
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_TRUE(FolderBytes() == before) << "something was written";
      continue;
    }
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Copied, because the array that ReadSafes returns is gone after this line.
    const SAFEENTRY made = ReadSafes().back();
    EXPECT_EQ(made.SafeName.str(), Padded(name.toStdString(), 40));
    EXPECT_SECRET_EQ(made.SafePassword.str(), Padded(c.stored, 15)) << "the stored form differs";
    EXPECT_TRUE(SafePasswordMatches(QString::fromUtf16(c.typed), made.SafePassword.str()));
    fileNames.insert(made.FileName.str());
    EXPECT_EQ(Run({"show", name}, typed + "\n").exitCode, 0);
  }
  // Each safe got a file name of its own.
  EXPECT_EQ(fileNames.size(), ReadSafes().size());
}

TEST_F(CreateTest, OnATerminalThePasswordIsAskedTwiceWithoutEcho) {
  int master = -1;
  const pid_t child = StartOnTerminal({"create", "Home", "--owner", "Ann"}, master);
  ASSERT_GE(child, 0);
  for (const std::string prompt :
       {"Password for the new safe Home: ", "Password for the new safe Home again: "}) {
    // A fatal failure inside a helper ends the helper alone; this wrapper ends the test too,
    // before it types into a program that is not asking.
    ASSERT_NO_FATAL_FAILURE(ExpectPromptWithoutEcho(master, prompt));
    // Six characters and the line break make 7 bytes.
    ASSERT_EQ(write(master, "s3same\n", 7), 7);
  }
  const std::string rest = ReadUntil(master, "Created safe Home");
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WEXITSTATUS has a meaning only after a normal exit.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << rest;
  EXPECT_EQ(rest.find("s3same"), std::string::npos) << "the typed password was echoed";
  close(master);
  EXPECT_SECRET_EQ(ReadSafes().at(0).SafePassword.str(), Padded("S3SAME", 15));
}

}  // namespace
