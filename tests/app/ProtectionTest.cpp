// Files that exist but cannot be read are told about and never written again in the run.

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include "app/QuillmarkU.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/SafeDialog.h"
#include "platform/AnsiText.h"
#include "tests/support/AppTestSupport.h"
#include "widgets/StringGrid.h"

namespace {

// Puts damaged, empty or missing data files in the test's data folder, starts the real window on
// them and compares the messages, the protection state and the file bytes with what was there
// before. The expected error texts are taken from the readers themselves, called before the window
// starts, so no wording is fixed here. Results come back through shared globals: frmSafes,
// SafeList, AccountList and messages. A case that runs several rounds therefore deletes the window
// and clears the messages between them, and its files must be in place before StartAndShow.
QByteArray NoiseBytes(int count, int seed) {
  QByteArray bytes;
  // Unsigned arithmetic wraps on overflow, so a seed gives the same bytes on each run and a
  // failing case can be repeated.
  unsigned value = static_cast<unsigned>(seed) * 2654435761u + 1u;
  for (int i = 0; i < count; ++i) {
    value = value * 1103515245u + 12345u;
    // The top byte is taken because the low bits of a generator that wraps at a power of two
    // repeat after a short period.
    bytes.append(static_cast<char>(value >> 24));
  }
  return bytes;
}

// Builds one directory line with fields at fixed columns: 40 + 20 + 12 + 15 = 87 characters, then
// the date. With an eight-character date and the line end that makes 97.
std::string DirectoryLine(const std::string& name, const std::string& file,
                          const std::string& date) {
  return PadRight(name, 40) + PadRight("Owner", 20) + PadRight(file, 12) + PadRight("PW", 15) +
         date + "\r\n";
}

// What the reader itself makes of the directory: its status and the safes it kept.
struct TReading {
  char flag = '0';
  std::string status;
  QUILLMARKSARRAY safes;
};

// The reader can fail in two ways, by setting the flag or by throwing. Both end up here as flag
// '1' with a text in status, so callers test one thing.
TReading ReadAsTheReaderDoes(const std::string& fileName) {
  TReading reading;
  try {
    ReadSafesFile(fileName, reading.flag, reading.status, reading.safes);
  } catch (const EInOutError& error) {
    reading.flag = '1';
    reading.status = error.what();
  }
  return reading;
}

}  // namespace

class TProtectionTest : public TAppTest {
 protected:
  // Every command that would write the directory, by button where it is
  // enabled and by its handler where it is not, with its dialogs answered.
  void TryEveryDirectoryCommand() {
    TfrmSafes& w = *frmSafes;
    // Registered before the first click, so that a command that gets as far as the password dialog
    // is closed again instead of waiting for input.
    WhenShown(frmPasswordVerify, [] { frmPasswordVerify->close(); });
    for (QToolButton* button : {w.btnCreateNewSafe, w.btnEditSafe, w.btnRemoveSafe}) {
      // Qt drops a mouse click on a disabled button, which would prove nothing about the command
      // behind it. Calling the handler directly shows that the refusal does not rest on the
      // button's state.
      if (button->isEnabled()) {
        QTest::mouseClick(button, Qt::LeftButton);
      } else if (button == w.btnEditSafe) {
        w.btnEditSafeClick();
      } else {
        w.btnRemoveSafeClick();
      }
    }
  }
};

TEST_F(TProtectionTest, AnUnreadableDirectoryIsNeverWritten) {
  // Despite its name, this content has a damaged middle line: letters stand where the date needs
  // digits. The encrypted bytes are read back so that the loop can write them as the directory.
  const QByteArray good = [] {
    EncryptToFile(DirectoryLine("Kept one", "QMKKEEPA.DAT", "01022024") +
                      DirectoryLine("Broken", "QMKBROKE.DAT", "xx022024") +
                      DirectoryLine("Kept two", "QMKKEEPB.DAT", "03042024"),
                  "damaged.dat", ContainerPassphrase());
    QFile file(QStringLiteral("damaged.dat"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  // A failed open gives an empty array and is caught here, since a fatal assertion cannot be used
  // inside a lambda that returns a value.
  ASSERT_FALSE(good.isEmpty());
  struct TCase {
    const char* what;
    QByteArray bytes;
  };
  // The first noise is as long as an empty directory, 32 bytes, plus one line of 97; the second is
  // shorter than the 32 alone.
  const TCase cases[] = {
      {"wrong header", NoiseBytes(32 + 97, 1)},
      {"short file", NoiseBytes(10, 2)},
      {"damaged line", good},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(QStringLiteral("QMKSAFES.DAT"), c.bytes);
    const TReading reading = ReadAsTheReaderDoes("QMKSAFES.DAT");
    // Makes sure the case really is unreadable before the window is judged by it.
    ASSERT_EQ(reading.flag, '1');

    StartAndShow();
    ASSERT_GE(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, TMsgKind::Error);
    EXPECT_TRUE(messages[0].text.startsWith(AnsiToQString(reading.status)))
        << messages[0].text.toStdString();
    EXPECT_TRUE(IsSafesFileProtected());
    // What could be read is listed.
    ASSERT_EQ(SafeList.size(), reading.safes.size());
    for (std::size_t i = 0; i < reading.safes.size(); ++i) {
      // Row 0 holds the headings, so safe i stands in row i + 1.
      EXPECT_EQ(frmSafes->strgrdSafes->Cell(0, static_cast<int>(i) + 1),
                AnsiToQString(reading.safes[i].SafeName));
    }
    messages.clear();

    TryEveryDirectoryCommand();
    frmSafes->close();
    EXPECT_FALSE(frmAddSafe->isVisible());
    // One refusal for each of the three buttons. Closing the window comes before this count, so it
    // must neither add a message nor write the file.
    ASSERT_EQ(messages.size(), 3u);
    for (const TShownMessage& message : messages) {
      EXPECT_EQ(message.kind, TMsgKind::Error);
      EXPECT_EQ(message.text, AnsiToQString(SafesFileProtectionReason()));
      EXPECT_TRUE(message.text.contains(AnsiToQString(reading.status)));
    }
    EXPECT_EQ(FileBytes(QStringLiteral("QMKSAFES.DAT")), c.bytes);
    delete frmSafes;
    messages.clear();
    // The protection ends with the window, so the next round starts without it.
    EXPECT_FALSE(IsSafesFileProtected());
  }
  // The good line after the damaged one is kept too: reading goes on past a bad date and drops
  // just that entry.
  EXPECT_EQ(ReadAsTheReaderDoes("damaged.dat").safes.size(), 2u);
}

TEST_F(TProtectionTest, ADirectoryWithoutSafesIsNoFailure) {
  WriteSafesFile("QMKSAFES.DAT", {});
  ASSERT_EQ(FileBytes(QStringLiteral("QMKSAFES.DAT")).size(), 32);
  StartAndShow();
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(IsSafesFileProtected());
  EXPECT_FALSE(frmSafes->btnOpenSafe->isEnabled());
  WhenShown(frmAddSafe, [] {
    // Name and owner stay blank; two matching passwords are enough for the safe to be stored.
    frmAddSafe->edtPassw1->setText(QStringLiteral("x"));
    frmAddSafe->edtPassw2->setText(QStringLiteral("x"));
    QTest::mouseClick(frmAddSafe->btnAddSafe, Qt::LeftButton);
  });
  QTest::mouseClick(frmSafes->btnCreateNewSafe, Qt::LeftButton);
  EXPECT_EQ(ReadDirectory().size(), 1u);
}

TEST_F(TProtectionTest, AnUnreadableSafeFileIsToldOnOpeningAndNeverDestroyed) {
  WriteThreeSafes();
  const QByteArray noise = NoiseBytes(64, 3);
  WriteBytes(QStringLiteral("QMKAAAAA.DAT"), noise);
  char flag = '0';
  std::string status;
  SAFEINFOARRAY ignored;
  // The same folding of flag and exception as in ReadAsTheReaderDoes, for a safe file.
  try {
    ReadSafeFile("QMKAAAAA.DAT", flag, status, ignored, false);
  } catch (const EInOutError& error) {
    flag = '1';
    status = error.what();
  }
  ASSERT_EQ(flag, '1');
  const QByteArray directory = FileBytes(QStringLiteral("QMKSAFES.DAT"));

  StartAndShow();
  WhenShown(frmPasswordVerify, [] {
    frmPasswordVerify->edtSafePassword->setText(QStringLiteral("one"));
    QTest::mouseClick(frmPasswordVerify->btnVerify, Qt::LeftButton);
  });
  QTest::mouseClick(frmSafes->btnOpenSafe, Qt::LeftButton);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, TMsgKind::Error);
  EXPECT_TRUE(messages[0].text.startsWith(AnsiToQString(status)));
  EXPECT_TRUE(IsSafeFileProtected("QMKAAAAA.DAT"));
  EXPECT_NE(SafeFileProtectionReason("QMKAAAAA.DAT").find(status), std::string::npos);
  EXPECT_TRUE(AccountList.empty());
  EXPECT_EQ(frmSafes->edtUserId->text(), QStringLiteral("-"));
  // Protection goes by file name: one unreadable safe leaves the others usable.
  EXPECT_FALSE(IsSafeFileProtected("QMKBBBBB.DAT"));

  QTest::mouseClick(frmSafes->btnCloseSafe, Qt::LeftButton);
  messages.clear();
  frmSafes->strgrdSafes->SetRow(1);
  // No password answer is registered here, because the refusal has to come before the password
  // dialog and before the confirmation.
  QTest::mouseClick(frmSafes->btnRemoveSafe, Qt::LeftButton);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, TMsgKind::Error);
  EXPECT_TRUE(messages[0].text.startsWith(AnsiToQString(SafeFileProtectionReason("QMKAAAAA.DAT"))));
  EXPECT_EQ(FileBytes(QStringLiteral("QMKAAAAA.DAT")), noise);
  EXPECT_EQ(FileBytes(QStringLiteral("QMKSAFES.DAT")), directory);
  EXPECT_EQ(SafeList.size(), 3u);
}

TEST_F(TProtectionTest, ASafeFileWithADamagedLineShowsWhatWasRead) {
  WriteThreeSafes();
  // The second account line stops after the user id, so it lacks fields that the first one has.
  EncryptToFile("     140\r\nGood~id~pw~~01~02~2024~~\r\nBad~id~\r\n", "QMKBBBBB.DAT",
                ContainerPassphrase());
  StartAndShow();
  frmSafes->strgrdSafes->SetRow(2);
  WhenShown(frmPasswordVerify, [] {
    frmPasswordVerify->edtSafePassword->setText(QStringLiteral("two"));
    QTest::mouseClick(frmPasswordVerify->btnVerify, Qt::LeftButton);
  });
  QTest::mouseClick(frmSafes->btnOpenSafe, Qt::LeftButton);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.contains(QStringLiteral("QMKBBBBB.DAT")));
  EXPECT_TRUE(IsSafeFileProtected("QMKBBBBB.DAT"));
  ASSERT_EQ(AccountList.size(), 1u);
  EXPECT_EQ(frmSafes->strgrdOpenedSafe->Cell(0, 1), QStringLiteral("Good"));
  EXPECT_EQ(frmSafes->edtUserId->text(), QStringLiteral("id"));
}

TEST_F(TProtectionTest, AMissingSafeFileIsANewSafe) {
  WriteThreeSafes();
  StartAndShow();
  WhenShown(frmPasswordVerify, [] {
    frmPasswordVerify->edtSafePassword->setText(QStringLiteral("one"));
    QTest::mouseClick(frmPasswordVerify->btnVerify, Qt::LeftButton);
  });
  QTest::mouseClick(frmSafes->btnOpenSafe, Qt::LeftButton);
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(IsSafeFileProtected("QMKAAAAA.DAT"));
  // The list panel is hidden once a safe is open, so the missing file did not stop the opening.
  EXPECT_FALSE(frmSafes->pnlSafes->isVisible());
}

// A file name in the directory is input: one that is not a plain file name in the data
// folder damages its line, and no command reads, creates or deletes a file by it.
TEST_F(TProtectionTest, AFileNameThatLeavesTheDataFolderIsRefusedEverywhere) {
  const char* names[] = {"../victim", "QMKSAFES.DAT", "quillmrk.ini", "sub/x.dat",
                         "..",        "a\\b.dat",     "   ",          "x\tq.dat"};
  ASSERT_TRUE(QDir(Path(QString())).mkdir(QStringLiteral("data")));
  // The program's relative names now resolve inside data, while Path still starts from the test's
  // own folder. That way "../victim" points at a real file the test can check.
  ASSERT_TRUE(QDir::setCurrent(Path(QStringLiteral("data"))));
  WriteBytes(QStringLiteral("victim"), "keep me");
  // Differs from the listed "quillmrk.ini" in letter case only, so the refusal has to ignore case.
  WriteBytes(QStringLiteral("data/Quillmrk.ini"), "[Settings]\n");
  for (const char* name : names) {
    SCOPED_TRACE(name);
    WriteSafesFile("QMKSAFES.DAT",
                   {MakeSafe("Good", "", "QMKGOOD.DAT", "PW"), MakeSafe("Odd", "", name, "PW")});
    const QByteArray directory = FileBytes(QStringLiteral("data/QMKSAFES.DAT"));
    StartAndShow();
    ASSERT_EQ(messages.size(), 1u) << "the damaged line was not told";
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Damaged line 2")));
    EXPECT_TRUE(IsSafesFileProtected());
    // Unlike an entry with a bad date, one with a bad file name stays in the list, which is why
    // each command has to refuse it.
    EXPECT_EQ(frmSafes->strgrdSafes->Cell(0, 2).trimmed(), QStringLiteral("Odd"))
        << "the entry is listed";
    messages.clear();

    frmSafes->strgrdSafes->SetRow(2);
    for (QToolButton* command :
         {frmSafes->btnOpenSafe, frmSafes->btnEditSafe, frmSafes->btnRemoveSafe}) {
      QTest::mouseClick(command, Qt::LeftButton);
      ASSERT_EQ(messages.size(), 1u) << "a command was not refused";
      EXPECT_EQ(messages[0].kind, TMsgKind::Error);
      messages.clear();
    }
    EXPECT_TRUE(frmSafes->pnlSafes->isVisible()) << "the safe was opened";
    EXPECT_EQ(FileBytes(QStringLiteral("data/QMKSAFES.DAT")), directory);
    EXPECT_EQ(FileBytes(QStringLiteral("victim")), QByteArray("keep me"));
    // Exactly the two files from the start remain, so no command created or deleted one.
    EXPECT_EQ(QDir(Path(QStringLiteral("data"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"QMKSAFES.DAT", "Quillmrk.ini"}));
    delete frmSafes;
    frmSafes = nullptr;
  }
}
