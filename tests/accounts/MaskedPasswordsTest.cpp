// Masked passwords (HidePasswords): the main window and the account dialog show dots until
// the user reveals the password, copying copies the password itself, and with the setting
// off both look as they always did.

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include "app/QuillmarkU.h"
#include "dialogs/AccountDialog.h"
#include "tests/accounts/AccountsTestSupport.h"
#include "tests/support/Secrets.h"
#include "widgets/MaskedText.h"
#include "widgets/PasswordReveal.h"
#include "widgets/StringGrid.h"

namespace {

// Bank is stored first, so it is row 1 of the grid and AccountList[0].
const SAFEINFO kBank = Account("Bank", "ann", "pin-1", "https://bank.example", "card");
const SAFEINFO kMail = Account("Mail", "ann@mail.example", "mail-pw", "https://mail.example", "");

// Looks the button up among the children of the password field at each call, and gives nullptr if
// there is none.
QToolButton* Eye() {
  return frmSafes->edtPassword->findChild<QToolButton*>();
}

// Rows count from 1: 1 is Bank and 2 is Mail.
void SelectAccountRow(int row) {
  frmSafes->strgrdOpenedSafe->SetRow(row);
  frmSafes->strgrdOpenedSafeClick();
}

void PressCtrlH() {
  // A window's shortcut needs its window to be active, or the key would reach the list as a plain
  // key press.
  ActivateMainWindow();
  QTest::keyClick(frmSafes->strgrdOpenedSafe, Qt::Key_H, Qt::ControlModifier);
}

class TMaskedPasswordsTest : public TAccountsTest {
 protected:
  void OpenBankAndMail() { OpenFirstSafe({kBank, kMail}); }
};

TEST_F(TMaskedPasswordsTest, TheSelectedPasswordShowsAsDotsUntilRevealedAndCopiesItself) {
  OpenBankAndMail();
  TfrmSafes& w = *frmSafes;
  ASSERT_NE(Eye(), nullptr);
  EXPECT_TRUE(w.edtPassword->IsMasked());
  // Looks for "pin" and not the whole "pin-1", so a partly masked text fails as well.
  EXPECT_FALSE(w.edtPassword->ShownText().contains(QStringLiteral("pin")));
  EXPECT_TRUE(Eye()->isVisible());
  EXPECT_TRUE(Eye()->isEnabled());

  // Copies before the eye is first pressed, while the field is still masked, so dots on the
  // clipboard would be caught.
  Click(w.btnCopyPassword);
  EXPECT_SECRET_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("pin-1"))
      << "the copy is not the password itself";

  Click(Eye());
  EXPECT_FALSE(w.edtPassword->IsMasked());
  EXPECT_SECRET_EQ(w.edtPassword->ShownText(), QStringLiteral("pin-1"));
  // The second press masks the field again, so that the Ctrl+H below starts from dots and has
  // something to reveal.
  Click(Eye());
  EXPECT_TRUE(w.edtPassword->IsMasked());
  PressCtrlH();
  EXPECT_FALSE(w.edtPassword->IsMasked()) << "Ctrl+H reveals";
}

TEST_F(TMaskedPasswordsTest, ARevealedPasswordIsMaskedAgainWhenTheSelectionChangesOrTheSafeCloses) {
  OpenBankAndMail();
  TfrmSafes& w = *frmSafes;
  const struct {
    const char* name;
    std::function<void()> change;
    // What IsMasked() must say after the change, which starts from a revealed password.
    bool masked;
  } cases[] = {
      {"the same account selected again", [] { SelectAccountRow(1); }, false},
      {"another account selected", [] { SelectAccountRow(2); }, true},
      {"the safe closed and opened again",
       [this] {
         Click(frmSafes->btnCloseSafe);
         OpenSafe(1, QStringLiteral("one"));
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have left Mail selected, so each round goes back to Bank.
    SelectAccountRow(1);
    // The first case ends with the password revealed, and selecting the same account does not mask
    // it. A click on the eye would then hide it, so it is concealed first and the click reveals it
    // in each round.
    w.actShowPassword->Conceal();
    Click(Eye());
    ASSERT_FALSE(w.edtPassword->IsMasked());
    c.change();
    EXPECT_EQ(w.edtPassword->IsMasked(), c.masked);
  }
}

TEST_F(TMaskedPasswordsTest, AnEmptySafeShowsItsDashWithTheEyeOff) {
  OpenFirstSafe({});
  // With no account there is no password to hide, so the dash is shown as it is.
  EXPECT_SECRET_EQ(frmSafes->edtPassword->ShownText(), QStringLiteral("-"));
  EXPECT_FALSE(Eye()->isEnabled());
}

TEST_F(TMaskedPasswordsTest, TheAccountDialogMasksItsPasswordWithItsOwnEyeAndStoresWhatIsTyped) {
  OpenBankAndMail();
  bool maskedAtFirst = false;
  bool revealedByItsEye = false;
  bool dialogActive = false;
  bool revealedByCtrlH = false;
  WhenShown(frmAddAccount, [&] {
    TfrmAddAccount& d = *frmAddAccount;
    // Masking changes how the field is drawn and not what it holds: text() must still be "pin-1".
    maskedAtFirst = d.edtPassw->echoMode() == QLineEdit::Password &&
                    d.edtPassw->actions().contains(d.actShowPassw) &&
                    d.edtPassw->text() == QStringLiteral("pin-1");
    d.actShowPassw->trigger();
    revealedByItsEye = d.edtPassw->echoMode() == QLineEdit::Normal;
    d.actShowPassw->trigger();
    // Ctrl+H works through the active window, so this is noted separately to tell a dialog that
    // never became active from a shortcut that failed.
    dialogActive = BecomesActive(&d);
    // Sent to the account field, to show that the shortcut does not need the focus in the password
    // field.
    QTest::keyClick(d.edtAccount, Qt::Key_H, Qt::ControlModifier);
    revealedByCtrlH = d.edtPassw->echoMode() == QLineEdit::Normal;
    TypeInto(d.edtPassw, QStringLiteral("pin-2"));
    // The same button confirms an edit and a new account.
    Click(d.btnAddAccount);
  });
  Click(frmSafes->btnEditAccount);
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
  // The results were noted while the dialog was open and are checked here, after it has closed.
  EXPECT_TRUE(maskedAtFirst);
  EXPECT_TRUE(revealedByItsEye);
  EXPECT_TRUE(dialogActive);
  EXPECT_TRUE(revealedByCtrlH);
  EXPECT_SECRET_EQ(AccountList[0].Password, std::string("pin-2"))
      << "the typed password not stored";
  // Ctrl+H in the dialog must not reach the password in the main window behind it.
  EXPECT_TRUE(frmSafes->edtPassword->IsMasked()) << "the window's password was revealed";

  // Shown again, the dialog masks again.
  bool maskedAgain = false;
  WhenShown(frmAddAccount, [&] {
    // Ctrl+H had left the password revealed when the dialog closed, so the masked field proves
    // that each showing starts afresh.
    maskedAgain = frmAddAccount->edtPassw->echoMode() == QLineEdit::Password;
    frmAddAccount->reject();
  });
  Click(frmSafes->btnAddAccount);
  EXPECT_TRUE(maskedAgain);
}

TEST_F(TMaskedPasswordsTest, WithHidePasswordsOffBothShowThePasswordAsDesignedAndTheSettingStays) {
  // Written before the safe is opened, so the windows start with masking off.
  WriteSettings("[Settings]\r\nHidePasswords=0\r\n");
  OpenBankAndMail();
  TfrmSafes& w = *frmSafes;
  EXPECT_FALSE(w.edtPassword->IsMasked());
  EXPECT_SECRET_EQ(w.edtPassword->ShownText(), QStringLiteral("pin-1"));
  EXPECT_FALSE(Eye()->isVisible());
  // With the eye hidden, no room is kept for it at the right of the field.
  EXPECT_EQ(w.edtPassword->ReservedRight(), 0);
  PressCtrlH();
  EXPECT_FALSE(w.actShowPassword->isChecked()) << "Ctrl+H does something without masking";

  bool designed = false;
  WhenShown(frmAddAccount, [&] {
    designed = frmAddAccount->edtPassw->echoMode() == QLineEdit::Normal &&
               frmAddAccount->edtPassw->actions().isEmpty();
    frmAddAccount->reject();
  });
  Click(w.btnEditAccount);
  EXPECT_TRUE(designed);
  w.close();
  // Read after the window has closed, so a setting rewritten on the way out would show here.
  EXPECT_TRUE(FileBytes(QStringLiteral("Quillmrk.ini")).contains("HidePasswords=0\r\n"));
}

}  // namespace
