// add, edit and remove: an account's texts as the account dialog stores them, checked by the
// account rules before anything is written; each write keeps a backup of the file it
// replaces; a password never comes from an argument.

#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QDate>

#include "CliTestSupport.h"
#include "state/AccountRules.h"
#include "state/Backups.h"
#include "state/DataFolderLock.h"
#include "tests/support/Secrets.h"

namespace {

// Runs add, edit and remove on a fresh standard folder and reads the safe's file back. For a
// successful run the expected list is usually the earlier accounts with the one change made by
// hand, dated by Today(). For a refusal, a snapshot from FolderBytes() has to be unchanged
// afterwards. Passwords are passed as input lines, the safe's first and then the account's;
// RunOnTerminal() serves the tests of prompts, echo and confirmation.
class AccountWritingTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    MakeStandardFolder();
  }

  // The account as the command stores it: dated today.
  static SAFEINFO Today(SAFEINFO account) {
    // The cases give 0, 0, 0 as the date, and these assignments replace it; the other fields pass
    // through as they are.
    const QDate today = QDate::currentDate();
    account.Day = today.day();
    account.Month = today.month();
    account.Year = today.year();
    return account;
  }

  // Runs the command on a terminal, answering each prompt in turn; the exit status.
  int RunOnTerminal(const std::vector<std::string>& args,
                    const std::vector<std::pair<std::string, std::string>>& answers,
                    std::string& seen) const {
    int master = -1;
    const pid_t child = StartOnTerminal(args, master);
    // No exit status is negative, so -1 cannot be mistaken for a result the tests expect.
    if (child < 0) return -1;
    // An answer is sent only after its prompt has been read, which keeps the answers in step with
    // the questions. What is read is appended to seen, so the caller gets the whole dialogue,
    // including what the terminal echoed.
    for (const auto& [prompt, answer] : answers) {
      seen += ReadUntil(master, prompt);
      const std::string line = answer + "\n";
      // A failed write returns -1 and a short one a smaller count; either ends the dialogue, but
      // the child is still drained and waited for below. The cast keeps the comparison signed.
      if (write(master, line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
    }
    // Draining has to come before waitpid: a child blocked on a full terminal buffer would not
    // exit, and the wait would not end.
    seen += ReadUntil(master, "\x04");  // all that follows, to the end
    int status = 0;
    waitpid(child, &status, 0);
    // Closed only after the child has ended, since closing the master side hangs up the terminal
    // under a running program.
    close(master);
    // A child ended by a signal has no exit status and yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// The data file of the safe Personal. It starts with three accounts: Mail (#1), Bank (#2) and
// Caf\xe9 (#3).
const std::string kFile = "QMKAAAAA.DAT";

TEST_F(AccountWritingTest, AddStoresTheTextsAsASafeKeepsThemAtTheEnd) {
  struct TCase {
    QStringList args;
    std::string input;
    SAFEINFO added;
  };
  const TCase cases[] = {
      {{"add", "Personal", " Shop ", "--user-id", " bob ", "--url", "https://shop.example",
        "--remarks", "  two blanks kept"},
       "secret1\nshop pw\n",
       MakeAccount("Shop", "bob", "shop pw", "https://shop.example", 0, 0, 0, "  two blanks kept")},
      {{"add", "Personal", "Caf\u00e9 \u20ac"},
       "secret1\n\u00e9t\u00e9 \u20ac\n",
       MakeAccount("Caf\xe9 \x80", "", "\xe9t\xe9 \x80", "", 0, 0, 0, "")},
      // The account dialog's fields take this much, and a safe keeps it whole.
      {{"add", "Personal", QString(40, 'n'), "--url", "https://" + QString(92, 'u'), "--remarks",
        QString(200, 'r')},
       "secret1\n" + std::string(50, 'p') + "\n",
       MakeAccount(std::string(40, 'n'), "", std::string(50, 'p'),
                   "https://" + std::string(92, 'u'), 0, 0, 0, std::string(200, 'r'))},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    // The file is not reset between cases, so the list is read anew each time: the three accounts
    // of the start become four, five and six.
    const SAFEINFOARRAY before = ReadAccounts(kFile);
    const TCliResult result = Run(c.args, c.input);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_SECRET_EQ(result.out, "");
    SAFEINFOARRAY expected = before;
    expected.push_back(Today(c.added));
    EXPECT_EQ(ReadAccounts(kFile), expected);
    // The new account's place equals the new size, #4 for the first case. The full stop after the
    // number keeps #4 from matching a longer number such as #40.
    EXPECT_NE(result.err.find("as #" + std::to_string(expected.size()) + "."), std::string::npos)
        << result.err;
  }
}

TEST_F(AccountWritingTest, AddRefusesBadInputWithTheFieldAndTheReasonAndWritesNothing) {
  // An empty input proves the order of the checks: had a password been asked first, the message
  // would be about the missing password. The lengths 41, 51, 101 and 201 are each one over the
  // limit. Input that ends after the safe's password means no password was given, while an empty
  // second line means an empty one. Status 1 is a refusal, 2 a usage error. The message about a
  // password outside Windows-1252 does not show the character, unlike the one about --url.
  const TRefusalCase cases[] = {
      // The texts given as arguments are checked before any password is asked.
      {{"add", "Personal", "1&1 Mail"}, "", 1, "ACCOUNT starts with a digit"},
      {{"add", "Personal", "  "}, "", 1, "ACCOUNT is empty"},
      {{"add", "Personal", "Ba~nk"}, "", 1, "ACCOUNT holds a '~', which a safe cannot store"},
      {{"add", "Personal", "Shop", "--user-id", "a|b"}, "", 1, "--user-id holds a '|'"},
      {{"add", "Personal", "Shop", "--url", "x\u2713"},
       "",
       1,
       "--url holds the character \u2713 (U+2713), which Windows-1252 cannot hold"},
      {{"add", "Personal", "Shop", "--remarks", "one\ntwo"}, "", 1, "--remarks holds a line break"},
      {{"add", "Personal", "Shop", "--remarks", "end\u001b[31m"},
       "",
       1,
       "--remarks holds a control character (U+001B)"},
      {{"add", "Personal", QString(41, 'n')}, "", 1, "ACCOUNT is longer than 40 characters"},
      {{"add", "Personal", "Shop", "--user-id", QString(51, 'u')},
       "",
       1,
       "--user-id is longer than 50 characters"},
      {{"add", "Personal", "Shop", "--url", QString(101, 'u')}, "", 1, "--url is longer than 100"},
      {{"add", "Personal", "Shop", "--remarks", QString(201, 'r')},
       "",
       1,
       "--remarks is longer than 200"},
      // Then the safe, its password and the account's.
      {{"add", "Nowhere", "Shop"}, "secret1\npw\n", 1, "No safe named \"Nowhere\""},
      {{"add", "Personal", "Shop"}, "secret2\npw\n", 1, "Wrong password."},
      {{"add", "Personal", "Shop"}, "secret1\n", 1, "No password for account Shop was given."},
      {{"add", "Personal", "Shop"}, "secret1\n\n", 1, "The password is empty; every account"},
      {{"add", "Personal", "Shop"}, "secret1\nse~cret\n", 1, "The password holds a '~'"},
      {{"add", "Personal", "Shop"},
       "secret1\nse\u0416cret\n",
       1,
       "The password holds a character that Windows-1252 cannot hold"},
      {{"add", "Personal", "Shop"}, "secret1\nse\tcret\n", 1, "The password holds a control"},
      {{"add", "Personal", "Shop"},
       "secret1\n" + std::string(51, 's') + "\n",
       1,
       "The password is longer than 50 characters"},
      {{"add", "Personal", "Shop", "--password", "secret"}, "", 2, "unknown option --password"},
      {{"add", "Personal"}, "", 2, "too few arguments"},
  };
  ExpectRefusedWritingNothing(cases, "cret");
}

TEST_F(AccountWritingTest, EveryProblemOfTheTextsIsToldAtOnce) {
  const TCliResult result =
      Run({"add", "Personal", "1Shop", "--user-id", "a|b", "--url", "x~y"}, "secret1\npw\n");
  EXPECT_EQ(result.exitCode, 1);
  // The whole text is compared, which fixes the order of the problems too: --url is told before
  // --user-id although the command names them the other way round. The closing sentence appears
  // once for all of them.
  EXPECT_EQ(result.err,
            "quillmark-cli: ACCOUNT starts with a digit, which an account name may not.\n"
            "--url holds a '~', which a safe cannot store.\n"
            "--user-id holds a '|', which a safe cannot store.\n"
            "Nothing was written.\n");
}

TEST_F(AccountWritingTest, AddToASafeWithoutAFileYetMakesItsFile) {
  // Work is listed in the directory of safes and has a password, but no data file. The first add
  // has to create QMKBBBBB.DAT holding just this account.
  const TCliResult result = Run({"add", "Work", "VPN", "--user-id", "alice"}, "work\nvpn pw\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadAccounts("QMKBBBBB.DAT"),
            SAFEINFOARRAY{Today(MakeAccount("VPN", "alice", "vpn pw", "", 0, 0, 0, ""))});
}

TEST_F(AccountWritingTest, AddOfANameTheSafeHoldsTellsTheirPlaces) {
  // BANK equals the Bank at #2 apart from case. That does not stop the add, which succeeds and
  // mentions the other place.
  const TCliResult result = Run({"add", "Personal", "BANK", "--user-id", "bob"}, "secret1\npw\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("Added account BANK to safe Personal as #4."), std::string::npos)
      << result.err;
  // The semicolon straight after #2 shows that the list of places ends there, so the new #4 is not
  // counted among the others.
  EXPECT_NE(result.err.find("other accounts of that name too: #2;"), std::string::npos)
      << result.err;
}

TEST_F(AccountWritingTest, OnATerminalTheAccountPasswordIsAskedTwiceWithoutEcho) {
  std::string seen;
  EXPECT_EQ(RunOnTerminal({"add", "Personal", "Shop"},
                          {{"Password for safe Personal: ", "secret1"},
                           {"Password for account Shop: ", "n3w pw"},
                           {"Password for account Shop again: ", "n3w pw"}},
                          seen),
            0);
  // The text seen holds what the terminal echoed as well as what the program printed, so finding
  // the password there would mean that echo was on while it was typed.
  EXPECT_EQ(seen.find("n3w pw"), std::string::npos) << "the typed password was echoed";
  EXPECT_SECRET_EQ(ReadAccounts(kFile).back().Password, "n3w pw");

  // Taken after the first run, which did write. The second run types n3w pq instead of n3w pw when
  // asked again and must leave the folder as it is now.
  const std::map<std::string, std::string> before = FolderBytes();
  // RunOnTerminal() appends, so without this the check below would also search the first dialogue.
  seen.clear();
  EXPECT_EQ(RunOnTerminal({"add", "Personal", "Shop"},
                          {{"Password for safe Personal: ", "secret1"},
                           {"Password for account Shop: ", "n3w pw"},
                           {"Password for account Shop again: ", "n3w pq"}},
                          seen),
            1);
  EXPECT_NE(seen.find("The two passwords differ. Nothing was written."), std::string::npos);
  EXPECT_TRUE(FolderBytes() == before) << "something was written";
}

// The generator's password is stored and never shown; only the safe's password is read.
TEST_F(AccountWritingTest, GenerateDrawsThePasswordWithTheGeneratorsOptions) {
  struct TCase {
    QStringList args;
    int length;
    const char* alphabet;  // every character drawn is one of these; null: any the rules keep
  };
  const TCase cases[] = {
      {{"add", "Personal", "Shop", "--generate"}, 20, nullptr},
      {{"add", "Personal", "Shop", "--generate", "--length", "8", "--no-symbols", "--no-upper",
        "--no-lower"},
       8,
       "0123456789"},
      {{"edit", "Personal", "Bank", "--generate", "--length", "50", "--no-digits", "--no-symbols",
        "--no-lookalikes"},
       50,
       "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    // Starting each case from the same three accounts is what makes the sizes 4 after an add and 3
    // after an edit hold.
    WriteSafeFile(DataPath(kFile), PersonalAccounts());
    const TCliResult result = Run(c.args, "secret1\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("bits of entropy"), std::string::npos) << result.err;
    const SAFEINFOARRAY after = ReadAccounts(kFile);
    const bool added = c.args.front() == "add";
    ASSERT_EQ(after.size(), added ? 4u : 3u);
    // An added account stands at the end, while the edited Bank stays at index 1.
    const SAFEINFO& account = added ? after.back() : after[1];
    EXPECT_EQ(account.Account, added ? "Shop" : "Bank");
    const std::string& password = account.Password;
    EXPECT_EQ(password.size(), static_cast<std::size_t>(c.length));
    // Both streams are searched, since the remark about entropy goes to the error output and could
    // carry the password as well.
    EXPECT_EQ(result.out.find(password), std::string::npos) << "the password was shown";
    EXPECT_EQ(result.err.find(password), std::string::npos) << "the password was shown";
    for (const char character : password) {
      // A plain char may be signed, and a Windows-1252 byte above 0x7F would then turn into a
      // negative number.
      const auto code = static_cast<unsigned char>(character);
      if (c.alphabet != nullptr) {
        EXPECT_NE(std::string(c.alphabet).find(character), std::string::npos) << int(code);
      } else {
        EXPECT_TRUE(MayStandInPassword(code)) << int(code);
      }
    }
    // Drawing a new password must leave the account's other texts alone; the user id stands for
    // them here.
    if (!added) {
      EXPECT_EQ(account.UserId, "alice99");
    }
  }
}

TEST_F(AccountWritingTest, PasswordOptionsThatCannotGoTogetherAreUsageErrors) {
  // One snapshot serves all the cases, because none of them may write.
  const std::map<std::string, std::string> before = FolderBytes();
  // The lengths 7 and 51 are the nearest ones outside the accepted range, whose ends 8 and 50 are
  // used in the test of the generator. An option that shapes the password is refused without
  // --generate, even where the edit has another change to make.
  const std::pair<QStringList, const char*> cases[] = {
      {{"add", "Personal", "Shop", "--generate", "--password-prompt"}, "exclude each other"},
      {{"edit", "Personal", "Bank", "--generate", "--password-prompt"}, "exclude each other"},
      {{"add", "Personal", "Shop", "--length", "12"}, "--length needs --generate"},
      {{"edit", "Personal", "Bank", "--url", "x", "--no-digits"}, "--no-digits needs --generate"},
      {{"add", "Personal", "Shop", "--generate", "--length", "7"}, "--length needs a whole"},
      {{"add", "Personal", "Shop", "--generate", "--length", "51"}, "--length needs a whole"},
      {{"add", "Personal", "Shop", "--generate", "--no-lower", "--no-upper", "--no-digits",
        "--no-symbols"},
       "leave no characters"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const TCliResult result = Run(args, "secret1\npw\n");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    EXPECT_TRUE(FolderBytes() == before) << "something was written";
  }
}

TEST_F(AccountWritingTest, EditChangesOnlyTheTextsNamedInTheAccountsPlace) {
  const SAFEINFOARRAY original = PersonalAccounts();
  struct TCase {
    QStringList args;
    std::string input;
    // Counts from 0, so the account named as #3 has index 2.
    std::size_t index;
    SAFEINFO changed;
  };
  // An empty --user-id clears the field, while leaving the option out keeps it. Blanks around the
  // URL are cut, but the one before the remarks stays. With --password-prompt the second input
  // line is the new password; without it only the safe's password is read.
  const TCase cases[] = {
      {{"edit", "Personal", "bank", "--url", " https://bank.example "},
       "secret1\n",
       1,
       MakeAccount("Bank", "alice99", "b4nk", "https://bank.example", 0, 0, 0, "")},
      {{"edit", "Personal", "Bank", "--rename", "Sparkasse K\u00f6ln", "--user-id", ""},
       "secret1\n",
       1,
       MakeAccount("Sparkasse K\xf6ln", "", "b4nk", "", 0, 0, 0, "")},
      {{"edit", "Personal", "Mail", "--password-prompt"},
       "secret1\nn\u00e9w pw\n",
       0,
       MakeAccount("Mail", "alice", "n\xe9w pw", "https://mail.example", 0, 0, 0,
                   "main, \"quoted\" box")},
      {{"edit", "Personal", "#3", "--remarks", " the new caf\u00e9"},
       "secret1\n",
       2,
       MakeAccount("Caf\xe9", "bob", "\x80uro", "http://cafe.example", 0, 0, 0,
                   " the new caf\xe9")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    // Each case edits the original accounts, so the changes do not add up.
    WriteSafeFile(DataPath(kFile), original);
    const TCliResult result = Run(c.args, c.input);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    SAFEINFOARRAY expected = original;
    // The edited account takes today's date; the others must keep the dates they had.
    expected[c.index] = Today(c.changed);
    EXPECT_EQ(ReadAccounts(kFile), expected);
  }
}

TEST_F(AccountWritingTest, EditRefusesBadInputWithTheFieldAndTheReasonAndWritesNothing) {
  // Without any option that changes something, edit is a usage error even though the password is
  // right. The new texts are checked before the safe's password is asked, as the empty inputs
  // show, and the account is looked up after that. An empty --rename is refused, unlike an empty
  // --user-id, because each account needs a name. "#4" is one past the three accounts.
  const TRefusalCase cases[] = {
      {{"edit", "Personal", "Bank"}, "secret1\n", 2, "edit needs at least one of --rename"},
      {{"edit", "Personal", "Bank", "--rename", ""}, "", 1, "--rename is empty"},
      {{"edit", "Personal", "Bank", "--rename", "9 Bank"}, "", 1, "--rename starts with a digit"},
      {{"edit", "Personal", "Bank", "--url", "a|b"}, "", 1, "--url holds a '|'"},
      {{"edit", "Personal", "Bank", "--remarks", QString(201, 'r')},
       "",
       1,
       "--remarks is longer than 200"},
      {{"edit", "Personal", "Bank", "--url", "x"}, "secret2\n", 1, "Wrong password."},
      {{"edit", "Personal", "Shop", "--url", "x"}, "secret1\n", 1, "No account \"Shop\""},
      {{"edit", "Personal", "#4", "--url", "x"}, "secret1\n", 1, "No account \"#4\""},
      {{"edit", "Personal", "Bank", "--password-prompt"},
       "secret1\n\n",
       1,
       "The password is empty"},
      {{"edit", "Personal", "Bank", "--password-prompt"},
       "secret1\n",
       1,
       "No password for account Bank was given."},
      {{"edit", "Personal", "Bank", "--password-prompt"},
       "secret1\nse|cret\n",
       1,
       "The password holds a '|'"},
  };
  ExpectRefusedWritingNothing(cases, "cret");
}

TEST_F(AccountWritingTest, RemoveTakesOutTheOneAccountNamed) {
  const SAFEINFOARRAY original = PersonalAccounts();
  struct TCase {
    QStringList args;
    std::size_t removed;
  };
  const TCase cases[] = {
      {{"remove", "Personal", "BANK", "--yes"}, 1},
      {{"remove", "Personal", "#1", "--yes"}, 0},
      {{"remove", "Personal", "caf\u00e9", "--yes"}, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    WriteSafeFile(DataPath(kFile), original);
    const TCliResult result = Run(c.args, "secret1\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    SAFEINFOARRAY expected = original;
    // Erasing from a copy also checks that the accounts left keep their order and their dates.
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(c.removed));
    EXPECT_EQ(ReadAccounts(kFile), expected);
  }
}

TEST_F(AccountWritingTest, RemoveAsksOnATerminalAndWithoutOneNeedsYes) {
  // Compared only after the runs that must change nothing: the one without --yes, the three
  // declined questions and the one for an unknown account.
  const std::map<std::string, std::string> before = FolderBytes();
  const TCliResult unasked = Run({"remove", "Personal", "Bank"}, "secret1\n");
  // With no terminal to ask on, the missing --yes counts as a usage error, hence 2; declining the
  // question gives 1.
  EXPECT_EQ(unasked.exitCode, 2);
  EXPECT_NE(unasked.err.find("without a terminal, give --yes"), std::string::npos) << unasked.err;
  // Pressing Enter alone counts as no, which is what the capital N in the prompt promises.
  for (const char* refusal : {"n", "", "no"}) {
    SCOPED_TRACE(refusal);
    std::string seen;
    EXPECT_EQ(RunOnTerminal({"remove", "Personal", "Bank"},
                            {{"Password for safe Personal: ", "secret1"},
                             {"Remove account #2 Bank (user id alice99) from safe Personal? "
                              "[y/N] ",
                              refusal}},
                            seen),
              1);
    EXPECT_NE(seen.find("Nothing was removed."), std::string::npos) << seen;
  }
  // --yes skips the question only; an account that does not exist is still an error.
  const TCliResult missing = Run({"remove", "Personal", "Shop", "--yes"}, "secret1\n");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(FolderBytes() == before) << "something was written";

  std::string seen;
  // The end of the prompt is enough to wait for, as its full wording is covered by the refusals
  // above.
  EXPECT_EQ(RunOnTerminal({"remove", "Personal", "Bank"},
                          {{"Password for safe Personal: ", "secret1"}, {"[y/N] ", "y"}}, seen),
            0);
  EXPECT_NE(seen.find("Removed account #2 Bank (user id alice99) from safe Personal."),
            std::string::npos)
      << seen;
  SAFEINFOARRAY expected = PersonalAccounts();
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(ReadAccounts(kFile), expected);
}

// Each write keeps the version it replaces among the backups, as every write of the data
// folder does.
TEST_F(AccountWritingTest, EachWriteKeepsTheFileItReplacesAsABackup) {
  // The steps build on each other: the second edits the Shop that the first added, so their order
  // matters and the file is not reset between them.
  const std::vector<std::pair<QStringList, std::string>> steps = {
      {{"add", "Personal", "Shop"}, "secret1\npw\n"},
      {{"edit", "Personal", "Shop", "--url", "https://shop.example"}, "secret1\n"},
      {{"remove", "Personal", "Mail", "--yes"}, "secret1\n"},
  };
  for (const auto& [args, input] : steps) {
    SCOPED_TRACE(args.join(' ').toStdString());
    // Read before the command runs, since these exact bytes have to turn up in the new backup.
    const std::string replaced = ReadFileBytes(DataPath(kFile));
    const std::size_t kept = ListBackups(data_, QString::fromStdString(kFile)).size();
    const TCliResult result = Run(args, input);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<TBackup> backups = ListBackups(data_, QString::fromStdString(kFile));
    // Exactly one more backup, so a write neither skips its backup nor makes two. The assertion
    // also guards front() below against an empty list.
    ASSERT_EQ(backups.size(), kept + 1);
    EXPECT_EQ(ReadFileBytes(DataPath("backups/" + backups.front().name.toStdString())), replaced);
  }
}

TEST_F(AccountWritingTest, WritingCommandsAreRefusedWhileTheFolderIsInUse) {
  // The test holds the lock itself, standing in for the running application, until the end of the
  // test. The commands run as programs of their own and have to find it taken.
  TDataFolderLock gui(data_);
  ASSERT_TRUE(gui.TryLock());
  const std::map<std::string, std::string> before = FolderBytes();
  for (const QStringList& command :
       {QStringList{"create", "New", "--owner", "Ann"}, QStringList{"add", "Personal", "Shop"},
        QStringList{"edit", "Personal", "Bank", "--url", "x"},
        QStringList{"remove", "Personal", "Bank", "--yes"}}) {
    SCOPED_TRACE(command.join(' ').toStdString());
    const TCliResult result = Run(command, "secret1\npw\npw\n");
    EXPECT_EQ(result.exitCode, 1);
    // Looking for the lock's own message rules out that a command failed for another reason, such
    // as the shared input not fitting its questions.
    EXPECT_NE(result.err.find("is in use by"), std::string::npos) << result.err;
    EXPECT_TRUE(FolderBytes() == before) << "something was written";
  }
}

// A file that cannot be read whole is never written: what was lost would be lost for good.
TEST_F(AccountWritingTest, AFileThatCannotBeReadWholeIsNeverWritten) {
  // Personal's file with a damaged line 3; the directory as it is.
  EncryptToFile("     140\r\nMail~alice~pw~~01~02~2024~~\r\nBroken~pw~\r\n", DataPath(kFile),
                ContainerPassphrase());
  const std::pair<QStringList, std::string> damagedSafe[] = {
      {{"add", "Personal", "Shop"}, "secret1\npw\n"},
      {{"edit", "Personal", "Mail", "--url", "x"}, "secret1\n"},
      {{"remove", "Personal", "Mail", "--yes"}, "secret1\n"},
  };
  for (const auto& [args, input] : damagedSafe) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const std::map<std::string, std::string> before = FolderBytes();
    const TCliResult result = Run(args, input);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Cannot read the file of safe \"Personal\": Damaged line 3"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(FolderBytes() == before) << "something was written";
  }
  // A directory under another passphrase.
  EncryptToFile("x\r\n", DataPath("QMKSAFES.DAT"), "another passphrase");
  const std::map<std::string, std::string> before = FolderBytes();
  // create adds an entry to the directory of safes, so it has to read the existing one first;
  // starting a new directory would lose the safes listed in the old.
  const TCliResult result = Run({"create", "New", "--owner", "Ann"}, "pw\npw\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Cannot read QMKSAFES.DAT"), std::string::npos) << result.err;
  EXPECT_TRUE(FolderBytes() == before) << "something was written";
}

}  // namespace
