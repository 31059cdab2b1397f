// export and import: the CSV way out to other managers and back in.

#include <sys/stat.h>

#include <QFile>
#include <tuple>

#include "CliTestSupport.h"
#include "StrictCsv.h"
#include "platform/AnsiText.h"
#include "state/DataFolderLock.h"
#include "tests/support/RuleCases.h"
#include "tests/support/Secrets.h"

namespace {

const std::vector<std::string> kHeader = {"Group", "Title", "Username", "Password",      "URL",
                                          "Notes", "TOTP",  "Icon",     "Last Modified", "Created"};

class ExportImportTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    MakeStandardFolder();
  }

  std::string WriteInput(const std::string& name, const std::string& content) const {
    const QString path = root_.filePath(QString::fromStdString(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content.data(), static_cast<qint64>(content.size()));
    return path.toStdString();
  }
};

TEST_F(ExportImportTest, ExportIsStrictCsvOfEveryAccountInFileOrder) {
  const TCliResult result = Run({"export", "Personal"}, "secret1\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("plain text"), std::string::npos);
  std::string error;
  const auto rows = ParseStrictCsv(result.out, error);
  ASSERT_TRUE(rows) << error;
  ASSERT_EQ(rows->size(), 4u);
  EXPECT_EQ((*rows)[0], kHeader);
  EXPECT_SECRET_EQ((*rows)[1], (std::vector<std::string>{
                                   "Personal", "Mail", "alice", "pw\"1,x", "https://mail.example",
                                   "main, \"quoted\" box", "", "", "2024-02-01", ""}));
  EXPECT_EQ((*rows)[3][1], "Caf\u00e9");
  EXPECT_SECRET_EQ((*rows)[3][3], "\u20acuro");
  EXPECT_EQ(result.out.find('\r'), std::string::npos);
  EXPECT_NE(result.out.rfind("\"Group\",", 0), std::string::npos);  // no byte order mark
}

TEST_F(ExportImportTest, ExportOfAllSafesAsksEachPasswordInDirectoryOrder) {
  WriteSafeFile(DataPath("QMKCCCCC.DAT"), {MakeAccount("Door", "", "1234", "", 1, 1, 2020, "")});
  const TCliResult all = Run({"export"}, "secret1\nwork\nhome1\nhome2\n");
  ASSERT_EQ(all.exitCode, 0) << all.err;
  std::string error;
  const auto rows = ParseStrictCsv(all.out, error);
  ASSERT_TRUE(rows) << error;
  ASSERT_EQ(rows->size(), 5u);
  EXPECT_EQ((*rows)[4][0], "Home");
  // Named out of order, the passwords are still asked in the directory's order.
  EXPECT_EQ(Run({"export", "Work", "Personal"}, "secret1\nwork\n").exitCode, 0);
  const TCliResult wrong = Run({"export", "Work", "Personal"}, "work\nsecret1\n");
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_SECRET_EQ(wrong.out, "");
}

TEST_F(ExportImportTest, ExportToAFileIsPrivateAndReplacesItWhole) {
  const std::string target = WriteInput("out.csv", "old content that is much longer than none");
  ASSERT_EQ(chmod(target.c_str(), 0644), 0);
  const TCliResult result = Run({"export", "Work", "--output", "out.csv"}, "work\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_SECRET_EQ(result.out, "");
  EXPECT_SECRET_EQ(
      ReadFileBytes(target),
      "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\","
      "\"Last Modified\",\"Created\"\n");
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(Run({"export", "Work", "--output", "new.csv"}, "work\n").exitCode, 0);
  ASSERT_EQ(stat(root_.filePath(QStringLiteral("new.csv")).toLocal8Bit().constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ExportImportTest, ExportImportIntoAnEmptySafeExportGivesTheSameCsv) {
  const TCliResult first = Run({"export", "Personal"}, "secret1\n");
  ASSERT_EQ(first.exitCode, 0);
  const std::string file = WriteInput("first.csv", first.out);
  // The same safe, without its file, in a new folder.
  ASSERT_TRUE(QFile::remove(QString::fromStdString(DataPath("QMKAAAAA.DAT"))));
  const TCliResult imported =
      Run({"import", "Personal", QString::fromStdString(file)}, "secret1\n");
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_SECRET_EQ(imported.out, "");
  const SAFEINFOARRAY accounts = ReadAccounts("QMKAAAAA.DAT");
  ASSERT_EQ(accounts.size(), 3u);
  EXPECT_SECRET_EQ(accounts[2].Password, "\x80uro");
  EXPECT_SECRET_EQ(Run({"export", "Personal"}, "secret1\n").out, first.out);
}

TEST_F(ExportImportTest, RemarksKeepTheirBlanksThroughExportImportExport) {
  const SAFEINFOARRAY stored = {MakeAccount("Caf\xE9",
                                            "stra\xDF"
                                            "e",
                                            "\x80uro", "", 1, 2, 2024, "  two leading blanks"),
                                MakeAccount("Blanks", "u", "p", "", 3, 4, 2023,
                                            " caf\xE9 \x80 stra\xDF"
                                            "e  "),
                                MakeAccount("Only blanks", "u", "p", "", 5, 6, 2022, "   "),
                                MakeAccount("\x8A\x9C\x9F\xFF", "\x84\x93\x94", "\x85\x99",
                                            "http://\xE4.example", 31, 12, 1999, " \x8E\xF8 ")};
  WriteSafeFile(DataPath("QMKAAAAA.DAT"), stored);
  const TCliResult first = Run({"export", "Personal"}, "secret1\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  std::string error;
  const auto rows = ParseStrictCsv(first.out, error);
  ASSERT_TRUE(rows) << error;
  ASSERT_EQ(rows->size(), 5u);
  EXPECT_EQ((*rows)[1][5], "  two leading blanks");
  EXPECT_EQ((*rows)[2][5], " caf\u00e9 \u20ac stra\u00dfe  ");
  EXPECT_EQ((*rows)[3][5], "   ");
  EXPECT_EQ((*rows)[4][1], "\u0160\u0153\u0178\u00ff");
  EXPECT_EQ((*rows)[4][5], " \u017d\u00f8 ");
  // The dates the file holds, and no time of day.
  for (const auto& [row, date] :
       {std::pair{1, "2024-02-01"}, {2, "2023-04-03"}, {4, "1999-12-31"}}) {
    EXPECT_EQ((*rows)[row][8], date);
  }
  const std::string file = WriteInput("first.csv", first.out);
  ASSERT_TRUE(QFile::remove(QString::fromStdString(DataPath("QMKAAAAA.DAT"))));
  const TCliResult imported =
      Run({"import", "Personal", QString::fromStdString(file)}, "secret1\n");
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(ReadAccounts("QMKAAAAA.DAT"), stored);
  EXPECT_SECRET_EQ(Run({"export", "Personal"}, "secret1\n").out, first.out);
  // Into the safe that holds them already: nothing is added, the export stays the same.
  const TCliResult again = Run({"import", "Personal", QString::fromStdString(file)}, "secret1\n");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.err, "Nothing was imported into safe Personal: 4 accounts were already there.\n");
  EXPECT_SECRET_EQ(Run({"export", "Personal"}, "secret1\n").out, first.out);
}

// The safe file trims codes 0 to 32 at the ends of the name, user id, password and URL
// and keeps the remarks as they are; import stores exactly that, no more trimmed.
TEST_F(ExportImportTest, ImportTrimsExactlyWhatTheSafeFileTrims) {
  const std::string file = WriteInput("nbsp.csv",
                                      "Title,Username,Password,URL,Notes\n"
                                      "\"\u00a0Shop\u00a0 \",\" \u00a0ann\",pw\u00a0,"
                                      "\"  shop.example  \",\"  two  blanks  \"\n");
  const TCliResult result = Run({"import", "Work", QString::fromStdString(file)}, "work\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const SAFEINFOARRAY accounts = ReadAccounts("QMKBBBBB.DAT");
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].Account, "\xa0Shop\xa0");
  EXPECT_EQ(accounts[0].UserId,
            "\xa0"
            "ann");
  EXPECT_SECRET_EQ(accounts[0].Password, "pw\xa0");  // its no-break space kept
  EXPECT_EQ(accounts[0].URL, "shop.example");
  EXPECT_EQ(accounts[0].Remarks, "  two  blanks  ");

  // What export writes of such an account comes back the same.
  WriteSafeFile(DataPath("QMKBBBBB.DAT"),
                {MakeAccount("\xa0Shop", "ann\xa0", "pw\xa0", "", 1, 2, 2024, "")});
  const TCliResult exported = Run({"export", "Work"}, "work\n");
  ASSERT_EQ(exported.exitCode, 0);
  const std::string again = WriteInput("again.csv", exported.out);
  ASSERT_TRUE(QFile::remove(QString::fromStdString(DataPath("QMKBBBBB.DAT"))));
  ASSERT_EQ(Run({"import", "Work", QString::fromStdString(again)}, "work\n").exitCode, 0);
  EXPECT_EQ(ReadAccounts("QMKBBBBB.DAT"),
            SAFEINFOARRAY{MakeAccount("\xa0Shop", "ann\xa0", "pw\xa0", "", 1, 2, 2024, "")});
}

// A character that could reorder, hide or move what the terminal shows is named by its
// code and never written; a password's character is not named at all.
TEST_F(ExportImportTest, ImportNamesUnsafeCharactersByTheirCodeOnly) {
  const std::string file = WriteInput("evil.csv",
                                      "Title,Username,Password,Notes\n"
                                      "\"Evil\u202etxt.exe\",u,p,n\n"
                                      "Bell,\"a\u001b[2Jb\",p,n\n"
                                      "Next,u,p,\"x\u0085y\"\n"
                                      "Zero,u,p,\"a\u200bb\"\n"
                                      "Secret,u,\"p\u0436\u001b\",n\n");
  const TCliResult result = Run({"import", "Personal", QString::fromStdString(file)}, "secret1\n");
  EXPECT_EQ(result.exitCode, 1);
  for (const char* expected :
       {"line 2: Title holds the character U+202E, which Windows-1252 cannot hold",
        "line 3: Username holds a control character (U+001B)",
        "line 4: Notes holds a control character (U+0085)",
        "line 5: Notes holds the character U+200B, which Windows-1252 cannot hold",
        "line 6: Password holds a control character.",
        "line 6: Password holds a character that Windows-1252 cannot hold."}) {
    EXPECT_NE(result.err.find(expected), std::string::npos) << expected << "\n" << result.err;
  }
  for (const char* raw : {"\u202e", "\x1b", "\u0085", "\u200b", "\u0436"}) {
    EXPECT_EQ(result.err.find(raw), std::string::npos) << "a raw character reached the terminal";
  }
  EXPECT_EQ(result.err.find("U+0436"), std::string::npos) << "a password's character was named";

  // The same for a name given on the command line.
  const TCliResult shown =
      Run({"show", "Personal", QString::fromUtf16(u"Mail\u202e")}, "secret1\n");
  EXPECT_EQ(shown.exitCode, 1);
  EXPECT_NE(shown.err.find("U+202E"), std::string::npos) << shown.err;
  EXPECT_EQ(shown.err.find("\u202e"), std::string::npos) << "a raw character reached the terminal";
}

TEST_F(ExportImportTest, AnotherManagersCsvImports) {
  const std::string file = WriteInput(
      "other.csv",
      "\xEF\xBB\xBFurl,NOTES,title,Password,Username,Last Modified,Group,Extra\r\n"
      "https://"
      "shop.example,\"two\r\nlines\",Shop,\"s3,cr\"\"et\",carol,2023-05-06T22:30:00+02:00,X,y\r\n"
      "\r\n"
      ",,Plain,p,,,,\r\n");
  const TCliResult result =
      Run({"import", "Work", QString::fromStdString(file), "--join-lines"}, "work\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const SAFEINFOARRAY accounts = ReadAccounts("QMKBBBBB.DAT");
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[0].Account, "Shop");
  EXPECT_EQ(accounts[0].UserId, "carol");
  EXPECT_SECRET_EQ(accounts[0].Password, "s3,cr\"et");
  EXPECT_EQ(accounts[0].URL, "https://shop.example");
  EXPECT_EQ(accounts[0].Remarks, "two lines");
  EXPECT_EQ(accounts[0].Year * 10000 + accounts[0].Month * 100 + accounts[0].Day, 20230506);
  EXPECT_EQ(accounts[1].Account, "Plain");
  EXPECT_GT(accounts[1].Year, 2020);  // no date: today
}

TEST_F(ExportImportTest, RowsThatCannotBeStoredAreAllListedAndNothingIsWritten) {
  const std::string before = ReadFileBytes(DataPath("QMKAAAAA.DAT"));
  const std::string file = WriteInput("bad.csv",
                                      "Title,Username,Password,Notes\n"
                                      "Good,u,p,n\n"
                                      "Tilde,u~,p,n\n"
                                      "\"Multi\nline\",u,p,n\n"
                                      "Bar,u,p|,n\n"
                                      "Snow,u,p,\u2603\n"
                                      "  ,u,p,n\n"
                                      "Short,u\n");
  const TCliResult result = Run({"import", "Personal", QString::fromStdString(file)}, "secret1\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_SECRET_EQ(result.out, "");
  for (const char* expected : {"line 3: Username holds a '~'", "line 4: Title holds a line break",
                               "line 6: Password holds a '|'", "line 7: Notes holds the character",
                               "line 8: Title is empty", "line 9: has 2 fields"}) {
    EXPECT_NE(result.err.find(expected), std::string::npos) << expected << "\n" << result.err;
  }
  EXPECT_EQ(result.err.find("line 2:"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(DataPath("QMKAAAAA.DAT")), before);
}

// The rows that the account dialog is tested with too (tests/dialogs): a row that the dialog
// refuses, import refuses, naming its line; a row that the dialog stores, import stores as
// the safe file keeps it.
TEST_F(ExportImportTest, ImportRefusesExactlyTheRowsThatTheAccountDialogRefuses) {
  const auto quoted = [](const QString& text) {
    return QStringLiteral("\"") +
           QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
           QStringLiteral("\"");
  };
  int row = 0;
  for (const TAccountRuleCase& c : kAccountRuleCases) {
    ++row;  // failures name the row, never a text that stands for a password
    SCOPED_TRACE("row " + std::to_string(row));
    const TAccountFields fields = WithCase(c);
    const QString csv =
        QStringLiteral("Title,Username,Password,URL,Notes\r\n") +
        QStringList{quoted(fields.Account), quoted(fields.UserId), quoted(fields.Password),
                    quoted(fields.URL), quoted(fields.Remarks)}
            .join(QLatin1Char(',')) +
        QStringLiteral("\r\n");
    const std::string file = WriteInput("row.csv", csv.toStdString());
    QFile::remove(QString::fromStdString(DataPath("QMKBBBBB.DAT")));
    const TCliResult result = Run({"import", "Work", QString::fromStdString(file)}, "work\n");
    if (c.refused) {
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_NE(result.err.find("row.csv line 2: "), std::string::npos) << result.err;
      EXPECT_FALSE(QFile::exists(QString::fromStdString(DataPath("QMKBBBBB.DAT"))));
      continue;
    }
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const SAFEINFOARRAY stored = ReadAccounts("QMKBBBBB.DAT");
    ASSERT_EQ(stored.size(), 1u);
    const auto kept = [](TAccountField field, const QString& text) {
      return QStringToAnsi(StoredForm(field, text));
    };
    EXPECT_TRUE(stored[0].Account == kept(TAccountField::Account, fields.Account) &&
                stored[0].UserId == kept(TAccountField::UserId, fields.UserId) &&
                stored[0].Password == kept(TAccountField::Password, fields.Password) &&
                stored[0].URL == kept(TAccountField::URL, fields.URL) &&
                stored[0].Remarks == kept(TAccountField::Remarks, fields.Remarks));
  }
}

TEST_F(ExportImportTest, ImportWritesNothingOnAWrongPasswordOrWhileTheFolderIsLocked) {
  const std::string before = ReadFileBytes(DataPath("QMKAAAAA.DAT"));
  const std::string file = WriteInput("one.csv", "Title,Password\nNew,pw\n");
  const TCliResult wrong = Run({"import", "Personal", QString::fromStdString(file)}, "nope\n");
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_NE(wrong.err.find("Wrong password."), std::string::npos);
  {
    TDataFolderLock lock(data_);
    ASSERT_TRUE(lock.TryLock());
    const TCliResult locked =
        Run({"import", "Personal", QString::fromStdString(file)}, "secret1\n");
    EXPECT_EQ(locked.exitCode, 1);
    EXPECT_NE(locked.err.find("in use"), std::string::npos) << locked.err;
  }
  EXPECT_EQ(ReadFileBytes(DataPath("QMKAAAAA.DAT")), before);
  EXPECT_EQ(Run({"import", "Personal", QString::fromStdString(file)}, "secret1\n").exitCode, 0);
  EXPECT_EQ(ReadAccounts("QMKAAAAA.DAT").size(), 4u);
}

TEST_F(ExportImportTest, AFileThatCannotBeReadWholeIsNeitherExportedNorWrittenOver) {
  EncryptToFile("     140\r\nGood~u~p~~01~02~2024~~\r\nBroken~\r\n", DataPath("QMKBBBBB.DAT"),
                ContainerPassphrase());
  EncryptToFile("     140\r\n", DataPath("QMKAAAAA.DAT"), "ANOTHER PASSPHRASE");
  const std::string file = WriteInput("one.csv", "Title,Password\nNew,pw\n");
  for (const auto& [safe, password, fileName] :
       {std::tuple{"Work", "work\n", "QMKBBBBB.DAT"}, {"Personal", "secret1\n", "QMKAAAAA.DAT"}}) {
    const std::string before = ReadFileBytes(DataPath(fileName));
    const TCliResult exported = Run({"export", safe}, password);
    EXPECT_EQ(exported.exitCode, 1) << safe;
    EXPECT_SECRET_EQ(exported.out, "") << safe;
    const TCliResult imported = Run({"import", safe, QString::fromStdString(file)}, password);
    EXPECT_EQ(imported.exitCode, 1) << safe;
    EXPECT_NE(imported.err.find("Cannot read the file of safe"), std::string::npos) << imported.err;
    EXPECT_EQ(ReadFileBytes(DataPath(fileName)), before) << safe;
  }
}

}  // namespace
