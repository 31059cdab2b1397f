// The window follows the data folder: a version of the directory or of the opened safe's
// file written there by someone else is taken in and shown, the selection kept; a burst
// is taken in once, nothing while a dialog is open, never the window's own writes, and a
// version that cannot be read is told once and never written over.

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest/QTest>
#include <set>
#include <string>
#include <vector>

#include "app/QuillmarkU.h"
#include "app/StatusLine.h"
#include "desktop/FolderWatcher.h"
#include "dialogs/AccountDialog.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/SafeDialog.h"
#include "platform/AnsiText.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/Files.h"
#include "widgets/MaskedText.h"
#include "widgets/PasswordReveal.h"
#include "widgets/StringGrid.h"

namespace {

// Long enough for the watcher's quiet time and the window's poll to have passed.
constexpr int kSettleMs = 3 * TFolderWatcher::kQuietMs;
constexpr int kTimeoutMs = 10'000;

void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton);
}

std::vector<std::string> Rows(const TStringGrid* grid, int columns = 1) {
  std::vector<std::string> rows;
  for (int row = 1; row < grid->RowCount(); ++row) {
    std::string text;
    for (int col = 0; col < columns; ++col) {
      if (col > 0) text += " / ";
      text += grid->Cell(col, row).trimmed().toStdString();
    }
    rows.push_back(text);
  }
  return rows;
}

std::string CurrentRow(const TStringGrid* grid) {
  return grid->Cell(0, grid->Row()).trimmed().toStdString();
}

const SAFEINFOARRAY kShopsAccounts = {
    MakeAccount("Mail", "ann", "pw-mail", "mail.example"),
    MakeAccount("Shop", "bob", "pw-shop", "shop.example"),
    MakeAccount("Work", "cy", "pw-work", "work.example"),
};

class TDiskFollowingTest : public TAppTest {
 protected:
  // The three safes, "Shops" (password "TWO") with its three accounts, opened, "Shop"
  // selected.
  void OpenShops() {
    WriteThreeSafes();
    WriteSafeFile("QMKBBBBB.DAT", kShopsAccounts);
    StartAndShow();
    OpenSafeAt(2, QStringLiteral("TWO"));
    SelectAccount("Shop");
  }

  void SelectAccount(const char* name) {
    TStringGrid* grid = frmSafes->strgrdOpenedSafe;
    for (int row = 1; row < grid->RowCount(); ++row) {
      if (grid->Cell(0, row) == QLatin1String(name)) {
        grid->SetRow(row);
        frmSafes->strgrdOpenedSafeClick();
        return;
      }
    }
    ADD_FAILURE() << "no account " << name;
  }

  // Writes the safe's file as another program does: whole, renamed over the old one.
  static void WriteElsewhere(const SAFEINFOARRAY& accounts) {
    WriteSafeFile("QMKBBBBB.DAT", accounts);
  }

  static SAFEINFOARRAY WithExtra(const std::string& name) {
    SAFEINFOARRAY accounts = kShopsAccounts;
    accounts.push_back(MakeAccount(name, "dee", "pw-" + name, ""));
    return accounts;
  }

  std::vector<std::string> AccountRows() const { return Rows(frmSafes->strgrdOpenedSafe); }
};

TEST_F(TDiskFollowingTest, AnAccountAddedElsewhereIsShownWithTheSelectionKept) {
  OpenShops();
  QSignalSpy taken(frmSafes, &TfrmSafes::DiskVersionTaken);
  // Placed before the selected account, so that the selection has to move to stay.
  SAFEINFOARRAY elsewhere = kShopsAccounts;
  elsewhere.insert(elsewhere.begin() + 1, MakeAccount("Bank", "dee", "pw-bank", ""));
  WriteElsewhere(elsewhere);
  const std::string written = FileStamp(Path(QStringLiteral("QMKBBBBB.DAT")));

  ASSERT_TRUE(QTest::qWaitFor([&] { return AccountRows().size() == 4; }, kTimeoutMs));
  EXPECT_EQ(AccountRows(), (std::vector<std::string>{"Mail", "Bank", "Shop", "Work"}));
  EXPECT_EQ(CurrentRow(frmSafes->strgrdOpenedSafe), "Shop");
  EXPECT_EQ(frmSafes->edtUserId->text(), QStringLiteral("bob"));
  EXPECT_EQ(
      frmSafes->lblStatus->text(),
      QStringLiteral("QMKBBBBB.DAT had changed on disk: 1 account added elsewhere was kept."));
  // What came in was only taken in: the file is left as it was written elsewhere.
  QTest::qWait(kSettleMs);
  EXPECT_EQ(FileStamp(Path(QStringLiteral("QMKBBBBB.DAT"))), written);
  EXPECT_EQ(taken.count(), 1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(TDiskFollowingTest, ASearchUnderWayNarrowsWhatCameInAndKeepsTheFocus) {
  OpenShops();
  frmSafes->edtSearch->setFocus();
  QTest::keyClicks(frmSafes->edtSearch, QStringLiteral("shop"));
  ASSERT_EQ(AccountRows(), std::vector<std::string>{"Shop"});
  SAFEINFOARRAY elsewhere = kShopsAccounts;
  elsewhere.insert(elsewhere.begin(), MakeAccount("Shopping", "dee", "pw-shopping", ""));
  elsewhere.push_back(MakeAccount("Bank", "dee", "pw-bank", ""));
  WriteElsewhere(elsewhere);

  ASSERT_TRUE(QTest::qWaitFor([&] { return AccountRows().size() == 2; }, kTimeoutMs));
  EXPECT_EQ(AccountRows(), (std::vector<std::string>{"Shopping", "Shop"}));
  EXPECT_EQ(CurrentRow(frmSafes->strgrdOpenedSafe), "Shop");
  EXPECT_EQ(frmSafes->edtUserId->text(), QStringLiteral("bob"));
  EXPECT_EQ(frmSafes->edtSearch->text(), QStringLiteral("shop"));
  EXPECT_EQ(frmSafes->focusWidget(), frmSafes->edtSearch);
  EXPECT_EQ(AccountList.size(), 5u);
}

TEST_F(TDiskFollowingTest, ASafeAddedElsewhereIsListedWithTheSelectionKept) {
  QUILLMARKSARRAY safes = WriteThreeSafes();
  StartAndShow();
  frmSafes->strgrdSafes->SetRow(3);  // "Work"
  safes.insert(safes.begin(), MakeSafe("Art", "Dee", "QMKDDDDD.DAT", "FOUR"));
  WriteSafesFile("QMKSAFES.DAT", safes);

  const TStringGrid* grid = frmSafes->strgrdSafes;
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid->RowCount() == 5; }, kTimeoutMs));
  EXPECT_EQ(Rows(grid, 2),
            (std::vector<std::string>{"Art / Dee", "Bank / Ann", "Shops / Bob", "Work / Cy"}));
  EXPECT_EQ(CurrentRow(grid), "Work");
  ASSERT_NE(SelectedSafe(), nullptr);
  EXPECT_EQ(TrimText(SelectedSafe()->FileName), "QMKCCCCC.DAT");
  EXPECT_TRUE(messages.empty());
}

TEST_F(TDiskFollowingTest, TheDirectoryWaitsWhileASafeIsOpen) {
  OpenShops();
  QUILLMARKSARRAY safes = ReadDirectory();
  safes.push_back(MakeSafe("Art", "Dee", "QMKDDDDD.DAT", "FOUR"));
  WriteSafesFile("QMKSAFES.DAT", safes);
  QTest::qWait(kSettleMs);
  EXPECT_EQ(SafeList.size(), 3u);

  Click(frmSafes->btnCloseSafe);
  const TStringGrid* grid = frmSafes->strgrdSafes;
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid->RowCount() == 5; }, kTimeoutMs));
  EXPECT_EQ(CurrentRow(grid), "Shops");
}

TEST_F(TDiskFollowingTest, ABurstOfWritesIsTakenInOnce) {
  OpenShops();
  QSignalSpy taken(frmSafes, &TfrmSafes::DiskVersionTaken);
  SAFEINFOARRAY accounts = kShopsAccounts;
  for (int step = 0; step < 5; ++step) {
    accounts.push_back(MakeAccount("Added " + std::to_string(step), "dee", "pw", ""));
    WriteElsewhere(accounts);
    QTest::qWait(TFolderWatcher::kQuietMs / 4);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return AccountRows().size() == 8; }, kTimeoutMs));
  QTest::qWait(kSettleMs);
  EXPECT_EQ(AccountRows().back(), "Added 4");
  EXPECT_EQ(CurrentRow(frmSafes->strgrdOpenedSafe), "Shop");
  EXPECT_EQ(taken.count(), 1);
}

// Whether the dialog is left with Cancel or adds an account, what came while it was open
// is taken in only once it is closed, and nothing is lost.
TEST_F(TDiskFollowingTest, AChangeWhileADialogIsOpenWaitsForItToClose) {
  struct Case {
    const char* what;
    bool addInDialog;
    std::vector<std::string> shownAfter;
  };
  const Case cases[] = {
      {"cancelled", false, {"Mail", "Shop", "Work", "Elsewhere"}},
      {"account added", true, {"Mail", "Shop", "Work", "Elsewhere", "Here"}},
  };
  OpenShops();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteElsewhere(kShopsAccounts);
    ASSERT_TRUE(QTest::qWaitFor([&] { return AccountRows().size() == 3; }, kTimeoutMs));
    SelectAccount("Shop");
    std::vector<std::string> shownDuringDialog;
    WhenShown(frmAddAccount, [&] {
      WriteElsewhere(WithExtra("Elsewhere"));
      QTest::qWait(kSettleMs);
      shownDuringDialog = AccountRows();
      if (c.addInDialog) {
        frmAddAccount->edtAccount->setText(QStringLiteral("Here"));
        frmAddAccount->edtPassw->setText(QStringLiteral("pw-here"));
        Click(frmAddAccount->btnAddAccount);
      } else {
        frmAddAccount->reject();
      }
    });
    Click(frmSafes->btnAddAccount);
    EXPECT_TRUE(AllDialogActionsRanAndClosed());
    EXPECT_EQ(shownDuringDialog, (std::vector<std::string>{"Mail", "Shop", "Work"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return AccountRows() == c.shownAfter; }, kTimeoutMs))
        << "shown: " << testing::PrintToString(AccountRows());
  }
}

TEST_F(TDiskFollowingTest, TheWindowsOwnWritesAreNotTakenIn) {
  OpenShops();
  QSignalSpy taken(frmSafes, &TfrmSafes::DiskVersionTaken);
  WhenShown(frmAddAccount, [] {
    frmAddAccount->edtAccount->setText(QStringLiteral("Here"));
    frmAddAccount->edtPassw->setText(QStringLiteral("pw-here"));
    Click(frmAddAccount->btnAddAccount);
  });
  Click(frmSafes->btnAddAccount);
  ASSERT_EQ(CurrentRow(frmSafes->strgrdOpenedSafe), "Here");
  frmSafes->actShowPassword->setChecked(true);
  ASSERT_FALSE(frmSafes->actShowPassword->Masked());
  const std::string status = frmSafes->lblStatus->text().toStdString();

  QTest::qWait(kSettleMs);
  EXPECT_EQ(taken.count(), 0);
  // Taking the list in again would have listed it anew, the password masked again.
  EXPECT_FALSE(frmSafes->actShowPassword->Masked());
  EXPECT_EQ(frmSafes->lblStatus->text().toStdString(), status);

  // The directory too, written by Create a safe.
  Click(frmSafes->btnCloseSafe);
  WhenShown(frmAddSafe, [] {
    frmAddSafe->edtSafename->setText(QStringLiteral("New"));
    frmAddSafe->edtSafeOwner->setText(QStringLiteral("Dee"));
    frmAddSafe->edtPassw1->setText(QStringLiteral("FIVE"));
    frmAddSafe->edtPassw2->setText(QStringLiteral("FIVE"));
    Click(frmAddSafe->btnAddSafe);
  });
  Click(frmSafes->btnCreateNewSafe);
  ASSERT_EQ(SafeList.size(), 4u);
  QTest::qWait(kSettleMs);
  EXPECT_EQ(taken.count(), 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(TDiskFollowingTest, AVersionThatCannotBeReadIsToldOnceAndNeverWrittenOver) {
  OpenShops();
  const QString file = Path(QStringLiteral("QMKBBBBB.DAT"));
  EncryptToFile("     140\r\n", "QMKBBBBB.DAT", "another passphrase");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, kTimeoutMs));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, TMsgKind::Error);
  EXPECT_TRUE(messages[0].text.contains(QStringLiteral("QMKBBBBB.DAT")))
      << messages[0].text.toStdString();
  EXPECT_EQ(AccountRows(), (std::vector<std::string>{"Mail", "Shop", "Work"}));

  // Another version, no better: not told again.
  EncryptToFile("     140\r\nx~\r\n", "QMKBBBBB.DAT", "yet another passphrase");
  const QByteArray unreadable = ReadFileBytes(file);
  QTest::qWait(kSettleMs);
  EXPECT_EQ(messages.size(), 1u);

  // And no command writes over it.
  Click(frmSafes->btnAddAccount);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[1].text.contains(QStringLiteral("No account can be added")))
      << messages[1].text.toStdString();
  EXPECT_EQ(ReadFileBytes(file), unreadable);
  EXPECT_EQ(AccountRows(), (std::vector<std::string>{"Mail", "Shop", "Work"}));
}

// A conflict copy that comes while the window runs is offered at once, or once a dialog
// open then is closed; a copy declined is not offered again in the run.
TEST_F(TDiskFollowingTest, AConflictCopyThatComesIsOfferedOnce) {
  WriteThreeSafes();
  WriteSafeFile("QMKAAAAA.DAT", {MakeAccount("Mail", "ann", "pw-mail", "")});
  StartAndShow();
  const char* const syncthing = "QMKAAAAA.sync-conflict-20261216-101010-7Q3XK2M.DAT";
  const char* const nextcloud = "QMKAAAAA (conflicted copy 2026-12-16 101010).DAT";
  const char* const dropbox = "QMKAAAAA (Ann's conflicted copy 2026-12-16).DAT";
  // The copies offered so far, in order.
  const auto offers = [&] {
    std::vector<std::string> named;
    for (const TShownMessage& m : messages) {
      if (m.kind != TMsgKind::Confirmation) continue;
      for (const char* copy : {syncthing, nextcloud, dropbox}) {
        if (m.text.contains(QLatin1String(copy))) named.emplace_back(copy);
      }
    }
    return named;
  };

  confirmAnswer = TMsgAnswer::No;
  WriteSafeFile(syncthing, {MakeAccount("Bank", "ann", "pw-bank", "")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !offers().empty(); }, kTimeoutMs));
  EXPECT_EQ(offers(), std::vector<std::string>{syncthing});

  std::size_t offeredDuringDialog = 0;
  WhenShown(frmAddSafe, [&] {
    WriteSafeFile(nextcloud, {MakeAccount("Shop", "ann", "pw-shop", "")});
    QTest::qWait(kSettleMs);
    offeredDuringDialog = offers().size();
    frmAddSafe->reject();
  });
  Click(frmSafes->btnCreateNewSafe);
  EXPECT_EQ(offeredDuringDialog, 1u);
  ASSERT_TRUE(QTest::qWaitFor([&] { return offers().size() == 2; }, kTimeoutMs));
  QTest::qWait(kSettleMs);
  EXPECT_EQ(offers(), (std::vector<std::string>{syncthing, nextcloud}));

  // Taken up: merged into its safe's file and moved into the backups.
  confirmAnswer = TMsgAnswer::Yes;
  WriteSafeFile(dropbox, {MakeAccount("Work", "ann", "pw-work", "")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return offers().size() == 3; }, kTimeoutMs));
  EXPECT_EQ(offers().back(), dropbox);
  EXPECT_FALSE(QFile::exists(Path(QString::fromLatin1(dropbox))));
  EXPECT_TRUE(QFile::exists(Path(QString::fromLatin1(syncthing))));
  SAFEINFOARRAY merged;
  ASSERT_TRUE(ReadSafeFileResult("QMKAAAAA.DAT", merged, false).Ok());
  std::set<std::string> names;
  for (const SAFEINFO& account : merged) names.insert(TrimText(account.Account));
  EXPECT_EQ(names, (std::set<std::string>{"Mail", "Work"}));
}

}  // namespace
