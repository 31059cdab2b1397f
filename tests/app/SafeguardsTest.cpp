// The everyday safeguards: the clipboard is cleared, an opened safe locks itself, every
// replaced or deleted data file is backed up, and the settings that rule them.

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest/QTest>

#include "app/QuillmarkU.h"
#include "dialogs/AccountDialog.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/SafeDialog.h"
#include "state/Backups.h"
#include "tests/app/SafeguardsSupport.h"
#include "tests/support/Secrets.h"
#include "widgets/StringGrid.h"

namespace {

// Sends a mouse press and release through the button's own event handling, so a disabled button
// does not react as it would if its handler were called directly.
void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton);
}

TEST_F(TSafeguardsTest, CopiedPasswordIsClearedAfterItsTimeUnlessReplaced) {
  WriteSettings("[Settings]\nClearClipboardSeconds=5\n");
  OpenBank();
  Click(frmSafes->btnCopyPassword);
  EXPECT_SECRET_EQ(ClipboardText(), QString::fromLatin1(kPassword));
  // Tests both sides of the limit: 4999 ms is one short of the 5 seconds set above, and the next
  // millisecond reaches 5000.
  Advance(4999);
  EXPECT_SECRET_EQ(ClipboardText(), QString::fromLatin1(kPassword));
  Advance(1);
  EXPECT_SECRET_EQ(ClipboardText(), QString());

  // A text copied by someone else in between is never touched.
  Click(frmSafes->btnCopyUserId);
  EXPECT_SECRET_EQ(ClipboardText(), QString::fromLatin1(kUserId));
  // Replaces the copied user id before its time is up. Neither the full 5 seconds that follow nor
  // closing the safe may then empty the clipboard.
  QGuiApplication::clipboard()->setText(QStringLiteral("the user's own text"));
  Advance(5000);
  EXPECT_SECRET_EQ(ClipboardText(), QStringLiteral("the user's own text"));
  Click(frmSafes->btnCloseSafe);
  EXPECT_SECRET_EQ(ClipboardText(), QStringLiteral("the user's own text"));
}

TEST_F(TSafeguardsTest, ClosingTheSafeWipesItAndClearsTheClipboardEvenWithoutATime) {
  WriteSettings("[Settings]\nClearClipboardSeconds=0\n");
  OpenBank();
  Click(frmSafes->btnCopyPassword);
  // With the time set to 0 the password is still there after an hour (3,600,000 ms), so the
  // clearing checked below can only come from closing the safe.
  Advance(3'600'000);
  EXPECT_SECRET_EQ(ClipboardText(), QString::fromLatin1(kPassword));
  Click(frmSafes->btnCloseSafe);
  EXPECT_TRUE(SafeLocked());
  EXPECT_SECRET_EQ(ClipboardText(), QString());
  EXPECT_EQ(frmSafes->strgrdOpenedSafe->Cell(0, 1), QString());
}

TEST_F(TSafeguardsTest, ClosingTheProgramClearsTheClipboardIfOurs) {
  OpenBank();
  Click(frmSafes->btnCopyPassword);
  // The safe is still open and the clock has not moved, so closing the window has to clear the
  // clipboard by itself.
  frmSafes->close();
  EXPECT_SECRET_EQ(ClipboardText(), QString());
}

TEST_F(TSafeguardsTest, IdleSafeLocksAfterItsTimeAndInputPutsItOff) {
  WriteSettings("[Settings]\nLockIdleSeconds=60\n");
  OpenBank();
  Click(frmSafes->btnCopyPassword);
  Advance(59'000);
  EXPECT_FALSE(SafeLocked());
  // QTest marks its key events as spontaneous, like those from the window system, so this one
  // restarts the idle time. The safe is then still open 118 seconds after the start, as only 59
  // have passed since the key.
  QTest::keyClick(frmSafes->strgrdOpenedSafe, Qt::Key_Down);
  Advance(59'000);
  EXPECT_FALSE(SafeLocked());
  // Events that the program makes itself are no input from the user.
  QKeyEvent synthetic(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  // sendEvent delivers the key as not spontaneous. Had it counted as input, the idle time would be
  // 1 second after the next step instead of 59 + 1 = 60, and the safe would stay open.
  QCoreApplication::sendEvent(frmSafes->strgrdOpenedSafe, &synthetic);
  Advance(1000);
  EXPECT_TRUE(SafeLocked());
  EXPECT_SECRET_EQ(ClipboardText(), QString());
  EXPECT_TRUE(messages.empty());

  // Opening again asks for the password as always.
  bool asked = false;
  // The action is registered before the click that brings up the dialog, because asked is checked
  // as soon as the click returns.
  WhenShown(frmPasswordVerify, [&] {
    asked = true;
    frmPasswordVerify->reject();
  });
  Click(frmSafes->btnOpenSafe);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(SafeLocked());
}

// Typing in a dialog is input to the program: the safe stays open while the user types,
// and locks, the dialog cancelled and nothing written, once the typing stops.
TEST_F(TSafeguardsTest, TypingInADialogPutsOffTheIdleLockLeavingItDoesNot) {
  WriteSettings("[Settings]\nLockIdleSeconds=60\n");
  OpenBank();
  const QByteArray before = FileBytes(QStringLiteral("QMKAAAAA.DAT"));
  bool openWhileTyping = false;
  bool lockedAfterTyping = false;
  WhenShown(frmAddAccount, [&] {
    // Each pause of 50 seconds is below the limit of 60, but the four add up to 200. The safe can
    // only stay open if every typed letter restarts the idle time.
    for (const char* typed : {"M", "a", "i", "l"}) {
      Advance(50'000);
      QTest::keyClicks(frmAddAccount->edtAccount, QString::fromLatin1(typed));
    }
    // The state is noted while the dialog is still up; after the click below has returned, the
    // dialog is gone and this could no longer be seen.
    openWhileTyping = frmAddAccount->isVisible() && OpenedSafe().has_value();
    Advance(60'000);
    lockedAfterTyping = !frmAddAccount->isVisible();
  });
  Click(frmSafes->btnEditAccount);
  QCoreApplication::processEvents();
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
  EXPECT_TRUE(openWhileTyping);
  EXPECT_TRUE(lockedAfterTyping);
  EXPECT_TRUE(SafeLocked());
  EXPECT_EQ(FileBytes(QStringLiteral("QMKAAAAA.DAT")), before);
  EXPECT_TRUE(ListBackups(QDir::currentPath(), QStringLiteral("QMKAAAAA.DAT")).empty());
  EXPECT_TRUE(messages.empty());
}

// The report shows every password: no lock and no Close safe waits for it to be closed.
TEST_F(TSafeguardsTest, EveryLockAndCloseSafeCloseTheReport) {
  // One way to close the report: what names it in a failure trace, lock runs while the report is
  // showing, and status is the text expected in the status line afterwards.
  struct TCase {
    const char* what;
    std::function<void()> lock;
    const char* status;
  };
  // The lambdas read login when they run, not when the table is built, so each round signals
  // through the manager made for that round. In the idle case the clock goes from 19 to 39
  // seconds, yet the status names the 20 seconds that are set, not the time that passed.
  const TCase cases[] = {
      {"idle", [this] { Advance(20'000); }, "Safe locked after 20 seconds without input"},
      {"screen lock", [this] { emit login->SessionLocked(); },
       "Safe locked because the screen locked"},
      {"sleep", [this] { emit login->AboutToSleep(); },
       "Safe locked because the computer went to sleep"},
      {"close safe", [] { frmSafes->btnCloseSafeClick(); }, "Safe closed"},
  };
  WriteSettings("[Settings]\nLockIdleSeconds=20\n");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    OpenBank();
    ASSERT_NE(login, nullptr);
    const QByteArray before = FileBytes(QStringLiteral("QMKAAAAA.DAT"));
    bool shownWithPassword = false;
    bool openUntilLocked = false;
    WhenShown(frmReport, [&] {
      shownWithPassword = frmReport->reReport->toPlainText().contains(QLatin1String(kPassword));
      Advance(19'000);  // not yet idle long enough
      openUntilLocked = frmReport->isVisible() && OpenedSafe().has_value();
      c.lock();
    });
    Click(frmSafes->btnReport);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownWithPassword);
    EXPECT_TRUE(openUntilLocked);
    EXPECT_TRUE(AllDialogActionsRanAndClosed()) << "the report outlived the lock";
    EXPECT_FALSE(frmReport->isVisible());
    // Hiding the report is not enough: its text holds the password and must be emptied as well.
    EXPECT_TRUE(frmReport->reReport->toPlainText().isEmpty());
    EXPECT_TRUE(SafeLocked());
    EXPECT_EQ(frmSafes->lblStatus->text(), QString::fromLatin1(c.status));
    EXPECT_EQ(FileBytes(QStringLiteral("QMKAAAAA.DAT")), before);
    EXPECT_TRUE(ListBackups(QDir::currentPath(), QStringLiteral("QMKAAAAA.DAT")).empty());
    EXPECT_TRUE(messages.empty());
    // The next round's OpenBank starts the program again, so this round's main window has to go
    // first.
    delete frmSafes;
  }
}

TEST_F(TSafeguardsTest, NoIdleLockWhenItsTimeIsZero) {
  WriteSettings("[Settings]\nLockIdleSeconds=0\n");
  OpenBank();
  // A whole day, the longest time a setting can stand for, shows that 0 means no lock rather than
  // an immediate one or the upper limit.
  Advance(86'400'000);
  EXPECT_FALSE(SafeLocked());
}

// Times above a day are a day: one that overflowed a millisecond timer cleared the
// clipboard at a wrapped-around time, one with many digits fell back to the default.
TEST_F(TSafeguardsTest, TimesAboveADayCountAsADay) {
  // 4294968 seconds are 4,294,968,000 ms, just above 2^32 = 4,294,967,296; in 32 bits that would
  // wrap to 704 ms. The idle time has too many digits for a 32-bit number even as seconds.
  WriteSettings("[Settings]\nClearClipboardSeconds=4294968\nLockIdleSeconds=99999999999\n");
  OpenBank();
  Advance(0);  // the idle time counts from here
  Click(frmSafes->btnCopyPassword);
  // One second short of a day, 86,400,000 ms. Both times count from the same clock value, so the
  // last 1000 ms bring both to their end at once.
  Advance(86'399'000);
  EXPECT_SECRET_EQ(ClipboardText(), QString::fromLatin1(kPassword)) << "cleared before a day";
  EXPECT_FALSE(SafeLocked());
  Advance(1000);
  EXPECT_SECRET_EQ(ClipboardText(), QString());
  EXPECT_TRUE(SafeLocked());
}

// Combines the safeguard helpers with a bool parameter, so that one test body covers both signals.
class TScreenLockTest : public TSafeguardsTest, public testing::WithParamInterface<bool> {};

// A session lock (false) or the machine going to sleep (true) while an account is edited.
TEST_P(TScreenLockTest, CancelsDialogsWritesNothingAndLocks) {
  OpenBank();
  ASSERT_NE(login, nullptr);
  const QByteArray before = FileBytes(QStringLiteral("QMKAAAAA.DAT"));
  bool dialogClosed = false;
  WhenShown(frmAddAccount, [&] {
    // The edit makes the account differ from the stored one, so saving it by mistake would show in
    // the file's bytes.
    frmAddAccount->edtAccount->setText(QStringLiteral("Changed"));
    if (GetParam()) {
      emit login->AboutToSleep();
    } else {
      emit login->SessionLocked();
    }
    // Read right after the signal, with neither the clock moved nor events processed here: the
    // dialog must be closed by the time emit returns.
    dialogClosed = !frmAddAccount->isVisible();
  });
  Click(frmSafes->btnEditAccount);
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialogClosed);
  EXPECT_TRUE(SafeLocked());
  EXPECT_EQ(FileBytes(QStringLiteral("QMKAAAAA.DAT")), before);
  // Stricter than an empty list for one file: without the folder, no data file at all was backed
  // up.
  EXPECT_FALSE(QDir(Path(QString::fromLatin1(BackupsFolderName))).exists());
  EXPECT_TRUE(messages.empty());
}

// Bool() yields false and true, so the test runs once for each signal.
INSTANTIATE_TEST_SUITE_P(LockOrSleep, TScreenLockTest, testing::Bool());

// The safe dialog, cancelled by a screen lock with no safe open, writes not even the
// unchanged directory (nor its backup).
TEST_F(TSafeguardsTest, AScreenLockDuringCreateSafeWritesNothing) {
  OpenBank();
  Click(frmSafes->btnCloseSafe);
  ASSERT_NE(login, nullptr);
  const QByteArray before = FileBytes(QStringLiteral("QMKSAFES.DAT"));
  WhenShown(frmAddSafe, [&] {
    frmAddSafe->edtSafename->setText(QStringLiteral("Never"));
    emit login->SessionLocked();
  });
  Click(frmSafes->btnCreateNewSafe);
  QCoreApplication::processEvents();
  EXPECT_EQ(FileBytes(QStringLiteral("QMKSAFES.DAT")), before);
  EXPECT_TRUE(ListBackups(QDir::currentPath(), QStringLiteral("QMKSAFES.DAT")).empty());
  EXPECT_TRUE(messages.empty());
}

TEST_F(TSafeguardsTest, ScreenLockIsIgnoredWhenTurnedOff) {
  WriteSettings("[Settings]\nLockOnScreenLock=0\n");
  OpenBank();
  // login is set only when the maker installed by SetUp is called, so null shows that the program
  // made no login manager under this setting.
  EXPECT_EQ(login, nullptr);
  EXPECT_FALSE(SafeLocked());
}

TEST_F(TSafeguardsTest, DestroySafeKeepsABackupOfItsFile) {
  OpenBank();
  Click(frmSafes->btnCloseSafe);
  // Both files are read before the safe is destroyed: one is deleted and the other rewritten, and
  // the backups must match these earlier bytes.
  const QByteArray safeFile = FileBytes(QStringLiteral("QMKAAAAA.DAT"));
  const QByteArray directory = FileBytes(QStringLiteral("QMKSAFES.DAT"));
  frmSafes->strgrdSafes->SetRow(1);
  WhenShown(frmPasswordVerify, [] {
    frmPasswordVerify->edtSafePassword->setText(QStringLiteral("ONE"));
    Click(frmPasswordVerify->btnVerify);
  });
  Click(frmSafes->btnRemoveSafe);
  ASSERT_FALSE(QFile::exists(Path(QStringLiteral("QMKAAAAA.DAT"))));
  const std::vector<TBackup> safeBackups =
      ListBackups(QDir::currentPath(), QStringLiteral("QMKAAAAA.DAT"));
  ASSERT_EQ(safeBackups.size(), 1u);
  EXPECT_EQ(FileBytes(safeBackups[0].path), safeFile);
  const std::vector<TBackup> directoryBackups =
      ListBackups(QDir::currentPath(), QStringLiteral("QMKSAFES.DAT"));
  ASSERT_EQ(directoryBackups.size(), 1u);
  EXPECT_EQ(FileBytes(directoryBackups[0].path), directory);
}

// A cancelled account dialog writes the safe again, unchanged: that takes no backup, so
// the versions that real changes replaced outlive any number of cancels.
TEST_F(TSafeguardsTest, CancelledAccountDialogsKeepTheBackupsOfRealChanges) {
  // The limit of 10 is chosen with the 12 cancels below in mind: if each of them took a backup,
  // the two from real changes would be pushed out.
  WriteSettings("[Settings]\nKeepBackups=10\n");
  OpenBank();
  for (const char* name : {"Shop", "Club"}) {
    WhenShown(frmAddAccount, [name] {
      frmAddAccount->edtAccount->setText(QString::fromLatin1(name));
      frmAddAccount->edtPassw->setText(QStringLiteral("pw"));
      Click(frmAddAccount->btnAddAccount);
    });
    Click(frmSafes->btnAddAccount);
  }
  // The first account plus Shop and Club make three. Each addition replaced the safe file once,
  // hence two backups.
  ASSERT_EQ(AccountList.size(), 3u);
  const QString safeFile = QStringLiteral("QMKAAAAA.DAT");
  const std::vector<TBackup> real = ListBackups(QDir::currentPath(), safeFile);
  ASSERT_EQ(real.size(), 2u);
  const QByteArray current = FileBytes(safeFile);

  // Selects an account so that the edit button has one to work on; the loop alternates between
  // adding and editing, six cancels each.
  frmSafes->strgrdOpenedSafe->SetRow(1);
  frmSafes->strgrdOpenedSafeClick();
  for (int i = 0; i < 12; ++i) {
    WhenShown(frmAddAccount, [] { frmAddAccount->reject(); });
    Click(i % 2 == 0 ? frmSafes->btnAddAccount : frmSafes->btnEditAccount);
  }
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(FileBytes(safeFile), current);
  const std::vector<TBackup> after = ListBackups(QDir::currentPath(), safeFile);
  ASSERT_EQ(after.size(), real.size());
  // Comparing names as well as bytes shows that these are the same backups, not newer ones that
  // happen to be as many.
  for (std::size_t i = 0; i < real.size(); ++i) {
    EXPECT_EQ(after[i].name, real[i].name);
    EXPECT_EQ(FileBytes(after[i].path), FileBytes(real[i].path));
  }
}

TEST_F(TSafeguardsTest, FailedBackupStopsTheWriteWithAMessage) {
  OpenBank();
  const QByteArray before = FileBytes(QStringLiteral("QMKAAAAA.DAT"));
  // A file where the backups folder belongs: no backup can be made.
  WriteBytes(QString::fromLatin1(BackupsFolderName), "in the way");
  // Drops earlier messages so that those checked below come from the removal, and answers Yes so
  // that the removal gets past its question and reaches the write.
  messages.clear();
  confirmAnswer = TMsgAnswer::Yes;
  Click(frmSafes->btnRemoveAccount);
  EXPECT_EQ(FileBytes(QStringLiteral("QMKAAAAA.DAT")), before);
  ASSERT_FALSE(messages.empty());
  // The question itself is recorded as a Confirmation, so the last message has to be a different
  // one that names the file.
  EXPECT_NE(messages.back().kind, TMsgKind::Confirmation);
  EXPECT_TRUE(messages.back().text.contains(QStringLiteral("QMKAAAAA.DAT")))
      << messages.back().text.toStdString();
}

TEST_F(TSafeguardsTest, NewSettingsAreKeptAtClose) {
  WriteSettings("[Settings]\r\nLockIdleSeconds=45\r\nKeepBackups=x\r\n");
  StartAndShow();
  frmSafes->close();
  // The valid 45 is kept, the unreadable x becomes 10, and both keys stay in their places. The
  // keys that were missing follow with their defaults, with the same CRLF line ends.
  EXPECT_EQ(
      FileBytes(QStringLiteral("Quillmrk.ini")),
      "[Settings]\r\nLockIdleSeconds=45\r\nKeepBackups=10\r\nStayOnTop=1\r\nSortSafe=0\r\n"
      "PrintPassword=1\r\nClearClipboardSeconds=10\r\nLockOnScreenLock=1\r\nHidePasswords=1\r\n"
      "GeneratorLength=20\r\nGeneratorClasses=15\r\n");
}

}  // namespace
