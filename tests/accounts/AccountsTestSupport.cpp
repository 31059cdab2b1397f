/*
 * Drives the main window and its dialogs with simulated mouse and key events, and builds the
 * accounts and file lines that the tests compare with. The dialog helpers merely register what is
 * to happen when a dialog appears, so they must be called before the click that opens it.
 * OpenSafe() does both steps itself, and the safe files must be written before it reads them.
 * SetUp() replaces the URL opener and the default locale for the whole process, and TearDown()
 * puts both back.
 */
#include "tests/accounts/AccountsTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>
#include <cstdio>

#include "app/QuillmarkU.h"
#include "dialogs/AccountDialog.h"
#include "dialogs/PasswordDialog.h"
#include "tests/support/Secrets.h"
#include "widgets/StringGrid.h"

void TAccountsTest::SetUp() {
  TAppTest::SetUp();
  previousOpener_ = SetUrlOpener([this](const QUrl& url) { openedUrls.push_back(url); });
  // Sorted safes are compared in a collation of a real language; the machine's is often C.
  previousLocale_ = QLocale();
  // The default applies to QLocale objects made afterwards, so it is set before a test starts the
  // program.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TAccountsTest::TearDown() {
  QLocale::setDefault(previousLocale_);
  // The opener set in SetUp() holds this fixture's address, so it must not outlive the test.
  SetUrlOpener(previousOpener_);
  TAppTest::TearDown();
}

void TAccountsTest::OpenSafe(int row, const QString& password) {
  frmSafes->strgrdSafes->SetRow(row);
  WhenShown(frmPasswordVerify, [password] {
    TypeInto(frmPasswordVerify->edtSafePassword, password);
    Click(frmPasswordVerify->btnVerify);
  });
  Click(frmSafes->btnOpenSafe);
  // A failed ASSERT leaves OpenSafe() but not the test that called it, which goes on with its next
  // line.
  ASSERT_FALSE(frmSafes->pnlSafes->isVisible()) << "the safe did not open";
}

void TAccountsTest::StartWithFirstSafe(const SAFEINFOARRAY& accounts) {
  WriteThreeSafes();
  // Overwrites the first safe's file, so it has to follow WriteThreeSafes().
  WriteSafeFile("QMKAAAAA.DAT", accounts);
  StartAndShow();
}

void TAccountsTest::OpenFirstSafe(const SAFEINFOARRAY& accounts) {
  StartWithFirstSafe(accounts);
  OpenSafe(1, QStringLiteral("one"));
}

void TAccountsTest::AnswerAccountDialog(const TTypedAccount& typed) {
  // typed is copied into the action, since it runs after this function has returned and callers
  // pass temporaries.
  WhenShown(frmAddAccount, [typed] {
    TfrmAddAccount& d = *frmAddAccount;
    TypeInto(d.edtAccount, typed.account);
    TypeInto(d.edtUserid, typed.userId);
    TypeInto(d.edtPassw, typed.password);
    TypeInto(d.edtURL, typed.url);
    TypeInto(d.edtRemarks, typed.remarks);
    Click(d.btnAddAccount);
  });
}

void TAccountsTest::CloseAccountDialog() {
  WhenShown(frmAddAccount, [] { frmAddAccount->close(); });
}

QStringList TAccountsTest::GridNames() const {
  QStringList names;
  const TStringGrid* grid = frmSafes->strgrdOpenedSafe;
  for (int row = 1; row < grid->RowCount(); ++row) names << grid->Cell(0, row);
  return names;
}

void TAccountsTest::ExpectDetailsShow(const SAFEINFO& account) const {
  const TfrmSafes& w = *frmSafes;
  EXPECT_EQ(w.edtUserId->text(), QString::fromStdString(account.UserId));
  EXPECT_SECRET_EQ(w.edtPassword->text(), QString::fromStdString(account.Password))
      << "the password shown is not the account's";
  EXPECT_EQ(w.lblFullUrl->text(), QString::fromStdString(account.URL));
  EXPECT_EQ(w.mNotes->toPlainText(), QString::fromStdString(account.Remarks));
}

bool BecomesActive(QWidget* window) {
  // The offscreen platform may deliver a closed dialog's activation late, after the next
  // window's (and qWaitForWindowActive then still says yes); so what is waited for is the
  // application's active window itself, asked for again until it holds.
  return QTest::qWaitFor([window] {
    QCoreApplication::processEvents();
    if (QApplication::activeWindow() == window) return true;
    // Asked for again on every round; if the window does not become active before qWaitFor's
    // default timeout, the result is false.
    window->activateWindow();
    return false;
  });
}

void ActivateMainWindow() {
  ASSERT_TRUE(BecomesActive(frmSafes));
}

void PressKey(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  ActivateMainWindow();
  // Focus takes effect in an active window, hence the activation first.
  control->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(control, key, modifiers);
}

void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton);
}

void TypeInto(QLineEdit* edit, const QString& text) {
  edit->clear();
  QTest::keyClicks(edit, text);
}

SAFEINFO Account(const std::string& name, const std::string& userId, const std::string& password,
                 const std::string& url, const std::string& remarks, int day, int month, int year) {
  // SAFEINFO has the date before the remarks, the parameters have it after them, and the values
  // are matched by position.
  return SAFEINFO{name, userId, password, url, day, month, year, remarks};
}

SAFEINFO Today(SAFEINFO account) {
  const QDate today = QDate::currentDate();
  account.Day = today.day();
  account.Month = today.month();
  account.Year = today.year();
  return account;
}

std::vector<std::string> SafeFileLines(const std::string& fileName) {
  // Starts as neither success nor a known failure, so a call that leaves it unset fails the check.
  // The lines are returned even then, so callers check the size before indexing.
  char flag = '?';
  std::string status;
  std::vector<std::string> lines;
  DecryptToLines(fileName, ContainerPassphrase(), flag, status, lines);
  EXPECT_EQ(flag, '0') << status;
  return lines;
}

std::vector<std::string> ExpectedSafeFileLines(const SAFEINFOARRAY& accounts) {
  std::vector<std::string> lines = {"     140"};
  for (const SAFEINFO& a : accounts) {
    char date[32];
    std::snprintf(date, sizeof date, "%02d~%02d~%04d", a.Day, a.Month, a.Year);
    lines.push_back(a.Account + "~" + a.UserId + "~" + a.Password + "~" + a.URL + "~" + date + "~" +
                    a.Remarks + "~");
  }
  return lines;
}

SAFEINFOARRAY ReadAccounts(const std::string& fileName) {
  char flag = '?';
  std::string status;
  SAFEINFOARRAY accounts;
  ReadSafeFile(fileName, flag, status, accounts, false);
  EXPECT_EQ(flag, '0') << status;
  return accounts;
}
