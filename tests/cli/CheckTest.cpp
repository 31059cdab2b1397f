// check: every data file read, problems named by file and counted, never shown.

#include <QDir>
#include <QFile>
#include <functional>

#include "CliTestSupport.h"
#include "state/Rekey.h"

namespace {

class CheckTest : public TCliTest {};

TEST_F(CheckTest, AHealthyFolderHasNoProblemsAndNamesSafesWithoutAFile) {
  MakeStandardFolder();
  const TCliResult result = Run({"check"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find("QMKSAFES.DAT: 4 safes\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("QMKAAAAA.DAT: 3 accounts (safe Personal)\n"), std::string::npos);
  EXPECT_NE(result.out.find("QMKBBBBB.DAT: no file yet (safe Work)"), std::string::npos);
  EXPECT_NE(result.out.find("No problems found."), std::string::npos);
  EXPECT_EQ(Run({"check"}, "").err, "");
}

TEST_F(CheckTest, ReportsEachKindOfProblemByNameWithoutContents) {
  MakeStandardFolder();
  // A safe file with a damaged line 3, one written under another passphrase, one that no
  // safe lists, and a temporary file left by a write that was cut off.
  EncryptToFile("     140\r\nGood~u~secretpw~~01~02~2024~~\r\nBroken~secretpw~\r\n",
                DataPath("QMKCCCCC.DAT"), ContainerPassphrase());
  EncryptToFile("     140\r\n", DataPath("QMKDDDDD.DAT"), "ANOTHER PASSPHRASE");
  WriteSafeFile(DataPath("QMKZZZZZ.DAT"), {});
  QFile leftover(QString::fromStdString(DataPath("QMKAAAAA.DAT.a1B2c3")));
  ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  leftover.close();
  const TCliResult result = Run({"check"});
  EXPECT_EQ(result.exitCode, 1);
  for (const char* expected :
       {"Problem: QMKCCCCC.DAT: Damaged line 3 in QMKCCCCC.DAT (1 account read) (safe Home)",
        "Problem: QMKDDDDD.DAT cannot be read: Decryption key incorrect: QMKDDDDD.DAT",
        "Problem: QMKZZZZZ.DAT: no safe lists this file",
        "Problem: QMKAAAAA.DAT.a1B2c3: a temporary file", "4 problems found."}) {
    EXPECT_NE(result.out.find(expected), std::string::npos) << expected << "\n" << result.out;
  }
  EXPECT_EQ(result.out.find("secretpw"), std::string::npos);
  EXPECT_EQ(result.out.find("Good"), std::string::npos);
}

TEST_F(CheckTest, AnUnfinishedRekeyIsAProblemAndItsCopiesAreNotLeftovers) {
  MakeStandardFolder();
  const auto touch = [this](const std::string& name) {
    QFile file(QString::fromStdString(DataPath(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  };
  touch(std::string("QMKAAAAA.DAT") + RekeyStagingSuffix);
  const TCliResult copyAlone = Run({"check"});
  EXPECT_EQ(copyAlone.exitCode, 1);
  EXPECT_NE(copyAlone.out.find("Problem: QMKAAAAA.DAT.rekey: a temporary file"), std::string::npos)
      << copyAlone.out;
  touch(RekeyJournalName);
  const TCliResult underWay = Run({"check"});
  EXPECT_EQ(underWay.exitCode, 1);
  EXPECT_NE(underWay.out.find("is unfinished. Run \"quillmark-cli rekey\" again"),
            std::string::npos)
      << underWay.out;
  EXPECT_EQ(underWay.out.find("QMKAAAAA.DAT.rekey"), std::string::npos);
  EXPECT_NE(underWay.out.find("1 problem found."), std::string::npos);
}

TEST_F(CheckTest, AnUnreadableDirectoryIsAProblem) {
  EncryptToFile("", DataPath("QMKSAFES.DAT"), "ANOTHER PASSPHRASE");
  const TCliResult result = Run({"check"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.out.find("Problem: QMKSAFES.DAT cannot be read"), std::string::npos);
  EXPECT_EQ(Run({"list"}).exitCode, 1);
}

// Every backup is read too: one that does not read whole under the container passphrase
// is a problem, unless a rekey marked it as kept under an old one.
TEST_F(CheckTest, EveryBackupIsReadAndOnlyAMarkedOneMayBeUnderAnotherPassphrase) {
  MakeStandardFolder();
  ASSERT_TRUE(QDir(data_).mkdir("backups"));
  const std::string damaged = "     140\r\nGood~u~secretpw~~01~02~2024~~\r\nBroken~secretpw~\r\n";
  struct TCase {
    const char* name;
    const char* passphrase;  // empty: the one in force
    std::string text;
    int exitCode;
    const char* expected;
  } const cases[] = {
      {"QMKAAAAA.DAT.20260101-120000", "", "     140\r\n", 0,
       "\n1 backup read under the container passphrase\n"},
      {"QMKAAAAA.DAT.20260101-120000", "ANOTHER PASSPHRASE", "     140\r\n", 1,
       "Problem: backups/QMKAAAAA.DAT.20260101-120000 cannot be read: Decryption key incorrect"},
      {"QMKAAAAA.DAT.20260101-120000-2", "", damaged, 1,
       "Problem: backups/QMKAAAAA.DAT.20260101-120000-2: Damaged line 3"},
      {"QMKSAFES.DAT.20260101-120000.old-passphrase", "ANOTHER PASSPHRASE", "", 0,
       "backups/QMKSAFES.DAT.20260101-120000.old-passphrase: kept under an old container "
       "passphrase"},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string path = DataPath(std::string("backups/") + test.name);
    EncryptToFile(test.text, path,
                  *test.passphrase == '\0' ? ContainerPassphrase() : std::string(test.passphrase));
    const TCliResult result = Run({"check"});
    QFile::remove(QString::fromStdString(path));
    EXPECT_EQ(result.exitCode, test.exitCode) << result.out;
    EXPECT_NE(result.out.find(test.expected), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("secretpw"), std::string::npos);
  }
}

// A file that does not decrypt is told with how to give another container passphrase, by
// check and by every command that reads it; a file damaged otherwise is not.
TEST_F(CheckTest, AFileUnderAnotherPassphraseIsToldWithHowToGiveThatOne) {
  const auto hinted = [](const std::string& text) {
    return text.find("may be under another container passphrase") != std::string::npos &&
           text.find("environment variable QUILLMARK_PASSPHRASE") != std::string::npos &&
           text.find("secret-tool store") != std::string::npos &&
           text.find("'quillmark-cli rekey'") != std::string::npos;
  };
  const QString rows = root_.filePath(QStringLiteral("rows.csv"));
  WriteFileBytes(rows, QByteArray("Title,Password\nNew,pw\n"));
  struct TCase {
    const char* name;
    std::function<void()> arrange;
    bool hint;
  };
  const std::vector<TCase> cases = {
      {"the directory",
       [this] { EncryptToFile("", DataPath("QMKSAFES.DAT"), "ANOTHER PASSPHRASE"); }, true},
      {"a safe's file",
       [this] { EncryptToFile("     140\r\n", DataPath("QMKAAAAA.DAT"), "ANOTHER PASSPHRASE"); },
       true},
      {"a safe's file cut short", [this] { WriteFileBytes(DataPath("QMKAAAAA.DAT"), "short"); },
       false},
  };
  const std::vector<QStringList> commands = {{"show", "Personal"},
                                             {"search", "Personal", "x"},
                                             {"export", "Personal"},
                                             {"import", "Personal", rows},
                                             {"clip", "Personal", "Mail"}};
  for (const TCase& c : cases) {
    MakeStandardFolder();
    c.arrange();
    const TCliResult check = Run({"check"});
    EXPECT_EQ(check.exitCode, 1) << c.name;
    EXPECT_EQ(hinted(check.out), c.hint) << c.name << "\n" << check.out;
    for (const QStringList& command : commands) {
      const TCliResult result = Run(command, "secret1\n");
      const std::string shown = std::string(c.name) + ": " + command.join(' ').toStdString();
      EXPECT_EQ(result.exitCode, 1) << shown;
      EXPECT_EQ(hinted(result.err), c.hint) << shown << "\n" << result.err;
    }
  }
  // The directory again, for list, and a backup for restore.
  EncryptToFile("", DataPath("QMKSAFES.DAT"), "ANOTHER PASSPHRASE");
  EXPECT_TRUE(hinted(Run({"list"}).err));
  MakeStandardFolder();
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(DataPath("backups"))));
  EncryptToFile("", DataPath("backups/QMKSAFES.DAT.20240101-000000"), "ANOTHER PASSPHRASE");
  const TCliResult restored = Run({"restore", "QMKSAFES.DAT.20240101-000000"});
  EXPECT_EQ(restored.exitCode, 1);
  EXPECT_TRUE(hinted(restored.err)) << restored.err;
  // rekey, which moves no file while one reads under neither passphrase.
  EncryptToFile("     140\r\n", DataPath("QMKAAAAA.DAT"), "ANOTHER PASSPHRASE");
  const TCliResult rekeyed = Run({"rekey"}, "new one\nnew one\n");
  EXPECT_EQ(rekeyed.exitCode, 1);
  EXPECT_TRUE(hinted(rekeyed.err)) << rekeyed.err;
}

}  // namespace
