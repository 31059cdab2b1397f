// The status line below the panels: what a copy, a clearing, a lock and a change of an
// account did, in words, counted down with a clock that only moves when told, and never a
// secret.

#include <QClipboard>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "app/QuillmarkU.h"
#include "app/SafeLock.h"
#include "state/Backups.h"
#include "tests/app/SafeguardsSupport.h"
#include "tests/support/Secrets.h"
#include "widgets/StringGrid.h"

namespace {

void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton);
}

class TStatusLineTest : public TSafeguardsTest {
 protected:
  // The status line's text; fails the test where it shows the account's user id or
  // password.
  QString Status() const {
    const QString text = frmSafes->lblStatus->text();
    EXPECT_FALSE(text.contains(QLatin1String(kPassword)) || text.contains(QLatin1String(kUserId)))
        << "the status line shows a secret";
    return text;
  }

  // The next account dialog gets these texts and stores them.
  void AnswerAccountDialog(const char* account, const char* password) {
    WhenShown(frmAddAccount, [account, password] {
      frmAddAccount->edtAccount->setText(QString::fromLatin1(account));
      frmAddAccount->edtUserid->setText(QStringLiteral("someone"));
      frmAddAccount->edtPassw->setText(QString::fromLatin1(password));
      Click(frmAddAccount->btnAddAccount);
    });
  }
};

TEST_F(TStatusLineTest, ACopyCountsTheSecondsDownUntilTheClipboardIsCleared) {
  WriteSettings("[Settings]\nClearClipboardSeconds=10\n");
  OpenBank();
  EXPECT_EQ(Status(), QString());
  Click(frmSafes->btnCopyPassword);
  EXPECT_EQ(Status(), QStringLiteral("Password copied; the clipboard clears in 10 s"));
  struct TStep {
    qint64 advance;  // ms
    const char* status;
  };
  const TStep steps[] = {
      {1, "Password copied; the clipboard clears in 10 s"},
      {999, "Password copied; the clipboard clears in 9 s"},
      {1000, "Password copied; the clipboard clears in 8 s"},
      {3000, "Password copied; the clipboard clears in 5 s"},
      {4999, "Password copied; the clipboard clears in 1 s"},
      {1, "Clipboard cleared"},
      {60'000, "Clipboard cleared"},
  };
  qint64 elapsed = 0;
  for (const TStep& step : steps) {
    elapsed += step.advance;
    SCOPED_TRACE(elapsed);
    Advance(step.advance);
    EXPECT_EQ(Status(), QString::fromLatin1(step.status));
  }
  EXPECT_SECRET_EQ(ClipboardText(), QString());

  // A text that another program copied meanwhile is left where it is, and that is said.
  Click(frmSafes->btnCopyUserId);
  EXPECT_EQ(Status(), QStringLiteral("User id copied; the clipboard clears in 10 s"));
  QGuiApplication::clipboard()->setText(QStringLiteral("another program's text"));
  Advance(10'000);
  EXPECT_EQ(Status(), QStringLiteral("Clipboard left alone: it holds something else now"));
  EXPECT_SECRET_EQ(ClipboardText(), QStringLiteral("another program's text"));
}

TEST_F(TStatusLineTest, WithoutATimeTheCopyWaitsForTheSafeToClose) {
  WriteSettings("[Settings]\nClearClipboardSeconds=0\nLockIdleSeconds=0\n");
  OpenBank();
  Click(frmSafes->btnCopyPassword);
  Advance(3'600'000);
  EXPECT_EQ(Status(),
            QStringLiteral("Password copied; the clipboard clears when the safe is closed"));
  Click(frmSafes->btnCloseSafe);
  EXPECT_EQ(Status(), QStringLiteral("Safe closed; clipboard cleared"));
  EXPECT_SECRET_EQ(ClipboardText(), QString());
}

// The idle lock names the time it waited, in words, on the safe list it brings back; the
// next opening clears what it said.
TEST_F(TStatusLineTest, AnIdleLockSaysHowLongTheSafeWasLeftAlone) {
  struct TCase {
    int seconds;
    const char* status;
  };
  const TCase cases[] = {
      {20, "Safe locked after 20 seconds without input"},
      {300, "Safe locked after 5 minutes without input"},
      {90, "Safe locked after 1 minute and 30 seconds without input"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.seconds);
    WriteSettings(QByteArray("[Settings]\nLockIdleSeconds=") + QByteArray::number(c.seconds) +
                  "\n");
    OpenBank();
    Advance(0);  // the idle time counts from the opening
    Advance(qint64{c.seconds} * 1000 - 1);
    ASSERT_FALSE(SafeLocked());
    Advance(1);
    ASSERT_TRUE(SafeLocked());
    EXPECT_EQ(Status(), QString::fromLatin1(c.status));
    ASSERT_NO_FATAL_FAILURE(OpenSafeAt(1, QStringLiteral("ONE")));
    EXPECT_EQ(Status(), QString());
    delete frmSafes;
  }
}

TEST_F(TStatusLineTest, DurationsAreSaidInWords) {
  struct TCase {
    qint64 seconds;
    const char* words;
  };
  const TCase cases[] = {
      {1, "1 second"},
      {59, "59 seconds"},
      {60, "1 minute"},
      {61, "1 minute and 1 second"},
      {300, "5 minutes"},
      {3600, "1 hour"},
      {3660, "1 hour and 1 minute"},
      {3725, "1 hour, 2 minutes and 5 seconds"},
      {7205, "2 hours and 5 seconds"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(DurationInWords(c.seconds), QString::fromLatin1(c.words)) << c.seconds;
  }
  EXPECT_EQ(LockedText(TLockCause::ScreenLocked, 300),
            QStringLiteral("Safe locked because the screen locked"));
}

// Each change of an account is told with the write that followed: whether a backup of
// the version it replaced was kept, or that nothing could be written.
TEST_F(TStatusLineTest, ChangesOfAccountsAndTheirWritesAreTold) {
  OpenBank();
  const QString kept = QStringLiteral(". Safe written; previous version kept in backups");
  AnswerAccountDialog("Shop", "shop-pw");
  Click(frmSafes->btnAddAccount);
  EXPECT_EQ(Status(), QStringLiteral("Account added") + kept);
  ASSERT_EQ(ListBackups(QDir::currentPath(), QStringLiteral("QMKAAAAA.DAT")).size(), 1u);

  AnswerAccountDialog("Shop two", "shop-pw-2");
  Click(frmSafes->btnEditAccount);
  EXPECT_EQ(Status(), QStringLiteral("Account changed") + kept);

  // A cancelled dialog changed nothing and says nothing.
  WhenShown(frmAddAccount, [] { frmAddAccount->reject(); });
  Click(frmSafes->btnAddAccount);
  EXPECT_EQ(Status(), QStringLiteral("Account changed") + kept);

  confirmAnswer = TMsgAnswer::Yes;
  Click(frmSafes->btnRemoveAccount);
  EXPECT_EQ(Status(), QStringLiteral("Account removed") + kept);

  // A file where the backups folder belongs: nothing can be written.
  ASSERT_TRUE(QDir(Path(QString::fromLatin1(BackupsFolderName))).removeRecursively());
  WriteBytes(QString::fromLatin1(BackupsFolderName), "in the way");
  Click(frmSafes->btnRemoveAccount);
  EXPECT_EQ(Status(), QStringLiteral("Account removed. Safe not written"));
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
}

// Only where a version was replaced, and backups are kept, is a backup told of.
TEST_F(TStatusLineTest, AWriteThatKeepsNoBackupSaysOnlyThatItWrote) {
  OpenBank();
  // The second safe has no file yet: its first write replaces nothing.
  Click(frmSafes->btnCloseSafe);
  ASSERT_NO_FATAL_FAILURE(OpenSafeAt(2, QStringLiteral("TWO")));
  AnswerAccountDialog("Shop", "shop-pw");
  Click(frmSafes->btnAddAccount);
  EXPECT_EQ(Status(), QStringLiteral("Account added. Safe written"));
  AnswerAccountDialog("Club", "club-pw");
  Click(frmSafes->btnAddAccount);
  EXPECT_EQ(Status(),
            QStringLiteral("Account added. Safe written; previous version kept in backups"));
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
}

TEST_F(TStatusLineTest, WithoutBackupsAWriteSaysOnlyThatItWrote) {
  WriteSettings("[Settings]\nKeepBackups=0\n");
  OpenBank();
  AnswerAccountDialog("Shop", "shop-pw");
  Click(frmSafes->btnAddAccount);
  EXPECT_EQ(Status(), QStringLiteral("Account added. Safe written"));
  EXPECT_TRUE(ListBackups(QDir::currentPath()).empty());
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
}

// Put new account selects the new account, scrolled into sight, and shows its details.
TEST_F(TStatusLineTest, ANewAccountIsSelectedAndShown) {
  WriteThreeSafes();
  SAFEINFOARRAY many;
  for (int i = 0; i < 40; ++i) {
    many.push_back(MakeAccount("Account " + std::to_string(100 + i), "user", "pw", ""));
  }
  WriteSafeFile("QMKAAAAA.DAT", many);
  StartAndShow();
  ASSERT_NO_FATAL_FAILURE(OpenSafeAt(1, QStringLiteral("ONE")));
  ASSERT_EQ(AccountList.size(), 40u);
  TStringGrid* grid = frmSafes->strgrdOpenedSafe;
  ASSERT_EQ(grid->Row(), 1);

  AnswerAccountDialog("Zoo", "zoo-pw");
  Click(frmSafes->btnAddAccount);
  ASSERT_EQ(AccountList.size(), 41u);
  EXPECT_EQ(grid->Row(), 41);
  EXPECT_EQ(grid->Cell(0, 41), QStringLiteral("Zoo"));
  EXPECT_EQ(frmSafes->edtUserId->text(), QStringLiteral("someone"));
  EXPECT_SECRET_EQ(frmSafes->edtPassword->text(), QStringLiteral("zoo-pw"));
  const QRect shown = grid->visualRect(grid->currentIndex());
  EXPECT_TRUE(shown.top() >= 0 && shown.bottom() < grid->viewport()->height())
      << "the new account is out of sight: " << shown.y() << " in " << grid->viewport()->height();
}

}  // namespace
