// The window offers to merge the conflict copies a file-sync tool left: Yes merges each into
// its file and shows the result, No leaves it for the next start.

#include <QFileInfo>

#include "app/QuillmarkU.h"
#include "state/Backups.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/Files.h"
#include "widgets/StringGrid.h"

namespace {

const char* const kSafeCopy = "QMKAAAAA.sync-conflict-20261216-101010-7Q3XK2M.DAT";
const char* const kDirectoryCopy = "QMKSAFES (conflicted copy 2026-12-16 101010).DAT";

class TConflictCopyOfferTest : public TAppTest {
 protected:
  // Bank holds Mail here; the other machine's copy holds Mail and Shop, and its directory
  // a fourth safe.
  void WriteFolderWithCopies() {
    QUILLMARKSARRAY safes = WriteThreeSafes();
    WriteSafeFile("QMKAAAAA.DAT", {MakeAccount("Mail", "ann", "pw", "")});
    WriteSafeFile(kSafeCopy,
                  {MakeAccount("Mail", "ann", "pw", ""), MakeAccount("Shop", "ann", "pw2", "")});
    safes.push_back(MakeSafe("Travel", "Ann", "QMKDDDDD.DAT", "FOUR"));
    WriteSafesFile(kDirectoryCopy, safes);
  }
  static bool Exists(const char* name) { return QFileInfo::exists(QString::fromLatin1(name)); }
};

TEST_F(TConflictCopyOfferTest, YesMergesEachCopyAndShowsTheMerge) {
  WriteFolderWithCopies();
  const QByteArray copy = FileBytes(QLatin1String(kSafeCopy));
  StartAndShow();
  ASSERT_EQ(SafeList.size(), 3u);
  confirmAnswer = TMsgAnswer::Yes;
  frmSafes->OfferConflictCopies();

  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].kind, TMsgKind::Confirmation);
  EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Syncthing left a conflict copy of safe "
                                                         "\"Bank\": ") +
                                          QLatin1String(kSafeCopy) + QLatin1Char('.')))
      << messages[0].text.toStdString();
  EXPECT_EQ(messages[1].kind, TMsgKind::Information);
  EXPECT_TRUE(messages[1].text.startsWith(QLatin1String(kSafeCopy) +
                                          QStringLiteral(" was merged into QMKAAAAA.DAT: 1 account "
                                                         "added elsewhere was kept; the copy is "
                                                         "kept as backups/QMKAAAAA.DAT.")))
      << messages[1].text.toStdString();
  EXPECT_TRUE(messages[2].text.startsWith(
      QStringLiteral("Nextcloud left a conflict copy of the list of safes: ") +
      QLatin1String(kDirectoryCopy)))
      << messages[2].text.toStdString();
  EXPECT_EQ(messages[3].kind, TMsgKind::Information);

  // The window lists the merged directory; the files hold both versions' records.
  ASSERT_EQ(SafeList.size(), 4u);
  EXPECT_EQ(frmSafes->strgrdSafes->Cell(0, 4).trimmed(), QStringLiteral("Travel"));
  EXPECT_EQ(ReadDirectory().size(), 4u);
  SAFEINFOARRAY accounts;
  ASSERT_TRUE(ReadSafeFileResult("QMKAAAAA.DAT", accounts, false).Ok());
  EXPECT_EQ(accounts.size(), 2u);
  EXPECT_FALSE(Exists(kSafeCopy));
  EXPECT_FALSE(Exists(kDirectoryCopy));
  // The copy is the newest backup of its file.
  const std::vector<TBackup> backups =
      ListBackups(QDir::currentPath(), QStringLiteral("QMKAAAAA.DAT"));
  ASSERT_FALSE(backups.empty());
  EXPECT_EQ(ReadFileBytes(backups.front().path), copy);
}

TEST_F(TConflictCopyOfferTest, NoLeavesEachCopyAndAsksNoMoreInThisRun) {
  WriteFolderWithCopies();
  const QByteArray directory = FileBytes(QStringLiteral("QMKSAFES.DAT"));
  const QByteArray safe = FileBytes(QStringLiteral("QMKAAAAA.DAT"));
  StartAndShow();
  confirmAnswer = TMsgAnswer::No;
  frmSafes->OfferConflictCopies();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].kind, TMsgKind::Confirmation);
  EXPECT_EQ(messages[1].kind, TMsgKind::Confirmation);

  frmSafes->OfferConflictCopies();
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_TRUE(Exists(kSafeCopy));
  EXPECT_TRUE(Exists(kDirectoryCopy));
  EXPECT_EQ(FileBytes(QStringLiteral("QMKSAFES.DAT")), directory);
  EXPECT_EQ(FileBytes(QStringLiteral("QMKAAAAA.DAT")), safe);
  EXPECT_EQ(SafeList.size(), 3u);
}

// After a merge the account and the safe that were selected stay selected, though the
// merge put another one before each.
TEST_F(TConflictCopyOfferTest, AfterAMergeTheSelectedAccountAndSafeStaySelected) {
  QUILLMARKSARRAY safes = WriteThreeSafes();
  WriteSafeFile("QMKAAAAA.DAT",
                {MakeAccount("Mail", "ann", "pw", ""), MakeAccount("Zoo", "zed", "pw-zoo", "")});
  StartAndShow();
  OpenSafeAt(1, QStringLiteral("ONE"));
  TStringGrid* accounts = frmSafes->strgrdOpenedSafe;
  accounts->SetRow(2);
  frmSafes->strgrdOpenedSafeClick();
  ASSERT_EQ(frmSafes->edtUserId->text(), QStringLiteral("zed"));

  WriteSafeFile(kSafeCopy,
                {MakeAccount("Aaa", "abe", "pw-a", ""), MakeAccount("Mail", "ann", "pw", ""),
                 MakeAccount("Zoo", "zed", "pw-zoo", "")});
  safes.insert(safes.begin(), MakeSafe("Travel", "Ann", "QMKDDDDD.DAT", "FOUR"));
  WriteSafesFile(kDirectoryCopy, safes);
  confirmAnswer = TMsgAnswer::Yes;
  frmSafes->OfferConflictCopies();
  ASSERT_EQ(AccountList.size(), 3u);
  EXPECT_EQ(accounts->Cell(0, accounts->Row()).trimmed(), QStringLiteral("Zoo"));
  EXPECT_EQ(frmSafes->edtUserId->text(), QStringLiteral("zed"));

  frmSafes->btnCloseSafeClick();
  TStringGrid* list = frmSafes->strgrdSafes;
  ASSERT_EQ(SafeList.size(), 4u);
  EXPECT_EQ(list->Cell(0, list->Row()).trimmed(), QStringLiteral("Bank"));
}

// A copy that cannot be merged (here: under another passphrase) is told once, not again
// whenever another copy appears in this run, and left where it is.
TEST_F(TConflictCopyOfferTest, ACopyThatCannotBeMergedIsToldOnceInThisRun) {
  WriteThreeSafes();
  WriteSafeFile("QMKAAAAA.DAT", {MakeAccount("Mail", "ann", "pw", "")});
  EncryptToFile("Mail|ann|pw||x|1|1|2026|\r\n", kSafeCopy, "another passphrase");
  StartAndShow();
  confirmAnswer = TMsgAnswer::Yes;
  frmSafes->OfferConflictCopies();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].kind, TMsgKind::Error);
  EXPECT_TRUE(Exists(kSafeCopy));

  frmSafes->OfferConflictCopies();
  EXPECT_EQ(messages.size(), 2u) << "asked again: " << messages.back().text.toStdString();
}

}  // namespace
