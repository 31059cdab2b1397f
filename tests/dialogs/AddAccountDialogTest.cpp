#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <string>
#include <vector>

#include "app/QuillmarkU.h"
#include "dialogs/AccountDialog.h"
#include "dialogs/GeneratorPanel.h"
#include "platform/AnsiText.h"
#include "tests/support/Records.h"
#include "tests/support/RuleCases.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Secrets.h"
#include "widgets/MessageBoxes.h"
#include "widgets/StringGrid.h"
#include "widgets/SystemMetrics.h"

namespace {

SAFEINFO Account(const std::string& name, const std::string& userId, const std::string& password,
                 const std::string& url, const std::string& remarks) {
  return SAFEINFO{name, userId, password, url, 2, 3, 2001, remarks};
}

bool DatedToday(const SAFEINFO& account) {
  const QDate today = QDate::currentDate();
  return account.Day == today.day() && account.Month == today.month() &&
         account.Year == today.year();
}

// The account dialog as the main window uses it: the opened safe's accounts in
// AccountList and the account grid, the mode flag set before the dialog is shown.
class AddAccountDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousResponder_ = SetMessageResponder([this](TMsgKind kind, const QString& text) {
      boxes_.push_back({kind, text});
      return TMsgAnswer::Ok;
    });
    dialog_ = new TfrmAddAccount;
  }
  void TearDown() override {
    delete dialog_;
    SetMessageResponder(previousResponder_);
    AccountList.clear();
    ShowAccounts();
  }

  static void ShowAccounts() { frmSafes->ShowOpenedSafeInfo(); }

  void Open(bool editMode, int gridRow = 1) {
    ShowAccounts();
    frmSafes->strgrdOpenedSafe->SetRow(gridRow);
    EditAccountMode = editMode;
    dialog_->show();
    ASSERT_TRUE(dialog_->isVisible());
  }

  // Types text key by key; QTest spells only ASCII, so other characters come as key events
  // that carry the character, the way an input method delivers them.
  static void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      if (c.unicode() >= 32 && c.unicode() < 127) {
        QTest::keyClick(edit, static_cast<char>(c.unicode()));
      } else {
        const qsizetype length = c.isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        i += length - 1;
      }
    }
  }

  void TypeAll(const std::vector<QString>& texts) {
    QLineEdit* const fields[] = {dialog_->edtAccount, dialog_->edtUserid, dialog_->edtPassw,
                                 dialog_->edtURL, dialog_->edtRemarks};
    for (std::size_t i = 0; i < texts.size(); ++i) Type(fields[i], texts[i]);
  }

  void Click() { QTest::mouseClick(dialog_->btnAddAccount, Qt::LeftButton); }

  // Pastes text into the field, the way a text with a tab or a line break reaches it.
  static void Paste(QLineEdit* edit, const QString& text) {
    edit->clear();
    if (text.isEmpty()) return;
    QGuiApplication::clipboard()->setText(text);
    edit->setFocus();
    QTest::keySequence(edit, QKeySequence::Paste);
  }

  struct Box {
    TMsgKind kind;
    QString text;
  };
  TMsgResponder previousResponder_;
  std::vector<Box> boxes_;
  TfrmAddAccount* dialog_ = nullptr;
};

TEST_F(AddAccountDialogTest, AddStoresTheTextsExactlyAsTypedWithTodaysDate) {
  AccountList = {Account("Mail", "ann", "pw", "", "")};
  Open(false);
  EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Add a new account to the safe"));
  EXPECT_EQ(dialog_->btnAddAccount->text(), QStringLiteral("Add account"));
  EXPECT_EQ(dialog_->focusWidget(), dialog_->edtAccount);
  TypeAll({QStringLiteral("  Bank  "), QStringLiteral(" Ann"), QStringLiteral("Pa ss "),
           QStringLiteral("https://bank.example/Login"), QString::fromUtf16(u"Caf\u00e9 \u20ac5")});
  Click();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  ASSERT_EQ(AccountList.size(), 2u);
  EXPECT_EQ(AccountList[0], Account("Mail", "ann", "pw", "", ""));
  const SAFEINFO& added = AccountList[1];
  EXPECT_EQ(added.Account, "  Bank  ");
  EXPECT_EQ(added.UserId, " Ann");
  EXPECT_SECRET_EQ(added.Password, "Pa ss ");
  EXPECT_EQ(added.URL, "https://bank.example/Login");
  EXPECT_EQ(added.Remarks,
            "Caf\xE9 \x80"
            "5");  // Windows-1252 bytes
  EXPECT_TRUE(DatedToday(added));
}

TEST_F(AddAccountDialogTest, AddWithEmptyUrlAndRemarksStoresThemEmpty) {
  Open(false);
  TypeAll({QStringLiteral("Bank"), QString(), QStringLiteral("x")});
  Click();
  ASSERT_EQ(AccountList.size(), 1u);
  EXPECT_EQ(AccountList[0].UserId, "");
  EXPECT_EQ(AccountList[0].URL, "");
  EXPECT_EQ(AccountList[0].Remarks, "");
}

TEST_F(AddAccountDialogTest, EnterStoresTheAccountFromAFieldOrTheFocusedButton) {
  for (const bool onButton : {false, true}) {
    SCOPED_TRACE(onButton ? "on the button" : "in a field");
    AccountList.clear();
    Open(false);
    TypeAll({QStringLiteral("Bank"), QStringLiteral("ann"), QStringLiteral("pw")});
    QWidget* target = onButton ? static_cast<QWidget*>(dialog_->btnAddAccount)
                               : static_cast<QWidget*>(dialog_->edtUserid);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    EXPECT_FALSE(dialog_->isVisible());
    ASSERT_EQ(AccountList.size(), 1u);
    EXPECT_EQ(AccountList[0].Account, "Bank");
  }
}

TEST_F(AddAccountDialogTest, RefusedFieldsShowTheMessageAndKeepEverything) {
  const struct {
    std::vector<QString> typed;
    QString message;
  } cases[] = {
      {{QStringLiteral("Bank"), QStringLiteral("ann")},
       QStringLiteral("A password is required for each account!")},
      {{QStringLiteral("1~Bank"), QString(), QStringLiteral("x")},
       QStringLiteral("Sorry, an account name may NOT start with a number!")},
      {{QStringLiteral("Bank"), QStringLiteral("a~"), QStringLiteral("x"), QStringLiteral("~")},
       QStringLiteral("Sorry, no '~' character is allowed in the user id!")},
      {{QStringLiteral("   "), QString(), QStringLiteral("x")},
       QStringLiteral("Sorry, an account name is required!")},
      {{QStringLiteral("Bank"), QString(), QStringLiteral("x"), QString(), QStringLiteral("a|b")},
       QStringLiteral("Sorry, no '|' character is allowed in remarks!")},
      {{QStringLiteral("Bank"), QString(), QString::fromUtf16(u"p\u0436")},
       QStringLiteral("Sorry, the password holds a character that a safe cannot store!")},
  };
  const SAFEINFOARRAY before = {Account("Mail", "ann", "pw", "", "")};
  for (const auto& c : cases) {
    AccountList = before;
    boxes_.clear();
    Open(false);
    TypeAll(c.typed);
    Click();
    ASSERT_EQ(boxes_.size(), 1u) << c.message.toStdString();
    EXPECT_EQ(boxes_[0].kind, TMsgKind::Error);
    EXPECT_EQ(boxes_[0].text.toStdString(), c.message.toStdString());
    EXPECT_TRUE(dialog_->isVisible()) << c.message.toStdString();
    EXPECT_EQ(dialog_->edtAccount->text(), c.typed[0]);
    EXPECT_EQ(AccountList, before) << c.message.toStdString();
    dialog_->close();
  }
}

// The rows that quillmark-cli import is tested with too (tests/cli): a row the dialog
// refuses shows a message and stores nothing; a row it takes is stored as given.
TEST_F(AddAccountDialogTest, RefusesExactlyTheRowsThatImportRefuses) {
  QLineEdit* const edits[] = {dialog_->edtAccount, dialog_->edtUserid, dialog_->edtPassw,
                              dialog_->edtURL, dialog_->edtRemarks};
  int row = 0;
  for (const TAccountRuleCase& c : kAccountRuleCases) {
    ++row;  // failures name the row, never a text that stands for a password
    SCOPED_TRACE("row " + std::to_string(row));
    const TAccountFields fields = WithCase(c);
    const QString texts[] = {fields.Account, fields.UserId, fields.Password, fields.URL,
                             fields.Remarks};
    AccountList.clear();
    boxes_.clear();
    Open(false);
    for (std::size_t i = 0; i < std::size(edits); ++i) {
      Paste(edits[i], texts[i]);
      ASSERT_SECRET_EQ(edits[i]->text(), texts[i]) << "field " << i << " did not take the text";
    }
    Click();
    EXPECT_EQ(boxes_.size(), c.refused ? 1u : 0u);
    EXPECT_EQ(dialog_->isVisible(), c.refused);
    if (c.refused) {
      EXPECT_TRUE(AccountList.empty());
      dialog_->close();
      continue;
    }
    ASSERT_EQ(AccountList.size(), 1u);
    const SAFEINFO& stored = AccountList[0];
    EXPECT_TRUE(stored.Account == QStringToAnsi(fields.Account) &&
                stored.UserId == QStringToAnsi(fields.UserId) &&
                stored.Password == QStringToAnsi(fields.Password) &&
                stored.URL == QStringToAnsi(fields.URL) &&
                stored.Remarks == QStringToAnsi(fields.Remarks));
  }
}

TEST_F(AddAccountDialogTest, EditShowsTheSelectedAccountTrimmedAndStoresItWithTodaysDate) {
  AccountList = {Account("Mail", "ann", "pw", "", ""),
                 Account(" \tBank \r", "  ann  ", " pin 12 ", " bank.example ", "\nnote "),
                 Account("Shop", "bob", "pw3", "shop.example", "r")};
  const SAFEINFOARRAY before = AccountList;
  Open(true, 2);
  EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Edit account information"));
  EXPECT_EQ(dialog_->btnAddAccount->text(), QStringLiteral("Edit account"));
  EXPECT_EQ(dialog_->edtAccount->text(), QStringLiteral("Bank"));
  EXPECT_EQ(dialog_->edtUserid->text(), QStringLiteral("ann"));
  EXPECT_SECRET_EQ(dialog_->edtPassw->text(), QStringLiteral("pin 12"));
  EXPECT_EQ(dialog_->edtURL->text(), QStringLiteral("bank.example"));
  EXPECT_EQ(dialog_->edtRemarks->text(), QStringLiteral("note"));
  EXPECT_EQ(dialog_->focusWidget(), dialog_->edtAccount);

  Click();  // unchanged: stored again, trimmed as shown, dated today
  EXPECT_FALSE(dialog_->isVisible());
  ASSERT_EQ(AccountList.size(), 3u);
  EXPECT_EQ(AccountList[0], before[0]);
  EXPECT_EQ(AccountList[2], before[2]);
  const SAFEINFO& edited = AccountList[1];
  EXPECT_EQ(edited.Account, "Bank");
  EXPECT_EQ(edited.UserId, "ann");
  EXPECT_SECRET_EQ(edited.Password, "pin 12");
  EXPECT_EQ(edited.URL, "bank.example");
  EXPECT_EQ(edited.Remarks, "note");
  EXPECT_TRUE(DatedToday(edited));

  Open(true, 3);  // rename the third, in place
  Type(dialog_->edtAccount, QStringLiteral("Shop online"));
  Click();
  ASSERT_EQ(AccountList.size(), 3u);
  EXPECT_EQ(AccountList[2].Account, "Shop online");
  EXPECT_EQ(AccountList[2].UserId, "bob");
  EXPECT_TRUE(DatedToday(AccountList[2]));

  Open(false);  // add mode after edit mode: the fields start empty
  for (QLineEdit* edit : {dialog_->edtAccount, dialog_->edtUserid, dialog_->edtPassw,
                          dialog_->edtURL, dialog_->edtRemarks}) {
    EXPECT_TRUE(edit->text().isEmpty());
  }
}

TEST_F(AddAccountDialogTest, CloseBoxLeavesTheAccountsUntouchedInEitherMode) {
  AccountList = {Account("Mail", "ann", "pw", "", ""), Account("Bank", "b", "p", "u", "r")};
  const SAFEINFOARRAY before = AccountList;
  for (bool editMode : {false, true}) {
    Open(editMode, 2);
    Type(dialog_->edtAccount, QStringLiteral("Changed"));
    Type(dialog_->edtPassw, QStringLiteral("new"));
    EXPECT_TRUE(dialog_->close());
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    EXPECT_EQ(AccountList, before) << "edit mode " << editMode;
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(AddAccountDialogTest, FieldsTakeTheirMaximumLengthsAndShowThePasswordInClear) {
  const struct {
    QLineEdit* edit;
    int maxLength;
    QRect place;
  } fields[] = {{dialog_->edtAccount, 40, {73, 18, 289, 21}},
                {dialog_->edtUserid, 50, {73, 48, 289, 21}},
                {dialog_->edtPassw, 50, {73, 77, 288, 21}},
                {dialog_->edtURL, 100, {73, 107, 288, 21}},
                {dialog_->edtRemarks, 200, {73, 137, 289, 21}}};
  Open(false);
  for (const auto& f : fields) {
    EXPECT_EQ(f.edit->maxLength(), f.maxLength);
    EXPECT_EQ(f.edit->geometry(), f.place);
    EXPECT_EQ(f.edit->echoMode(), QLineEdit::Normal);
    QTest::keyClicks(f.edit, QString(f.maxLength + 5, QLatin1Char('a')));
    EXPECT_EQ(f.edit->text().size(), f.maxLength);
  }
  EXPECT_EQ(dialog_->btnAddAccount->geometry(), QRect(73, 168, 107, 41));
}

TEST_F(AddAccountDialogTest, WindowIsCentredWithItsLabelsAndTabOrder) {
  Open(false);
  const QSize frame(2 * GetSystemMetrics(SM_CXFRAME),
                    GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME));
  // Wider than its first design by the Generate button beside the password field.
  EXPECT_EQ(dialog_->size() + frame, QSize(444, 248));
  const QPoint offCentre =
      dialog_->frameGeometry().center() - dialog_->screen()->availableGeometry().center();
  EXPECT_LE(offCentre.manhattanLength(), 4);
  const struct {
    QLabel* label;
    const char* text;
    QRect place;
  } labels[] = {{dialog_->Label1, "Account :", {23, 20, 46, 13}},
                {dialog_->Label2, "User id:", {33, 50, 36, 13}},
                {dialog_->Label3, "Password :", {17, 80, 52, 13}},
                {dialog_->Label5, "URL :", {41, 110, 28, 13}},
                {dialog_->Label4, "Remarks :", {21, 140, 48, 13}}};
  for (const auto& l : labels) {
    EXPECT_EQ(l.label->text(), QLatin1String(l.text));
    // Right-aligned at its place; wider only where the fallback face needs it.
    const QRect got = l.label->geometry();
    EXPECT_EQ(got.right(), l.place.right());
    EXPECT_EQ(got.top(), l.place.top());
    EXPECT_EQ(got.height(), l.place.height());
    EXPECT_GE(got.width(), l.place.width());
    EXPECT_GE(got.width(), l.label->sizeHint().width()) << "text cut: " << l.text;
    EXPECT_TRUE(l.label->alignment().testFlag(Qt::AlignRight));
  }
  // The Generate button beside the password comes in reading order, right after it.
  const std::vector<QWidget*> order = {
      dialog_->edtAccount, dialog_->edtUserid,  dialog_->edtPassw,     dialog_->btnGenerate,
      dialog_->edtURL,     dialog_->edtRemarks, dialog_->btnAddAccount};
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    QWidget* next = order[i]->nextInFocusChain();
    while (next != order[i + 1] && next->focusPolicy() == Qt::NoFocus)
      next = next->nextInFocusChain();
    EXPECT_EQ(next, order[i + 1]) << "after field " << i;
  }
}

// Beside the password field, inside the window, over no other control, its caption whole.
TEST_F(AddAccountDialogTest, TheGenerateButtonSitsBesideThePasswordFieldOverNoOtherControl) {
  Open(false);
  const QRect generate = dialog_->btnGenerate->geometry();
  const QRect password = dialog_->edtPassw->geometry();
  EXPECT_EQ(dialog_->btnGenerate->text(), QStringLiteral("Generate"));
  EXPECT_EQ(generate.top(), password.top());
  EXPECT_EQ(generate.height(), password.height());
  EXPECT_GT(generate.left(), password.right());
  EXPECT_TRUE(dialog_->rect().contains(generate));
  // The margin right of the fields in the first design, 381 pixels wide with its frame.
  const int designMargin =
      381 - 2 * GetSystemMetrics(SM_CXFRAME) - 1 - dialog_->edtAccount->geometry().right();
  EXPECT_EQ(dialog_->width() - 1 - generate.right(), designMargin);
  const QFontMetrics metrics(dialog_->btnGenerate->font());
  EXPECT_LE(metrics.horizontalAdvance(dialog_->btnGenerate->text()) + 8, generate.width());
  for (QWidget* other : dialog_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (other == dialog_->btnGenerate || other->isWindow() || !other->isVisible()) continue;
    EXPECT_FALSE(other->geometry().intersects(generate)) << other->metaObject()->className();
  }
}

// The dialog's pictures in docs/, drawn again when QMK_SCREENSHOTS_DIR names a folder and
// otherwise checked against what the dialog shows (tests/support/Screenshots.h).
TEST_F(AddAccountDialogTest, Screenshot) {
  AccountList = {Account("Mail", "ann", "pw", "", ""),
                 Account("Bank", "ann.lee", "correct-horse-7", "https://bank.example/login",
                         "card PIN in the drawer")};
  Open(true, 2);
  QApplication::processEvents();
  EXPECT_TRUE(MatchesScreenshot("account-dialog", dialog_->grab(), DescribeWindow(*dialog_)));

  // With passwords hidden (the default), the password masked and its eye.
  dialog_->hide();
  HidePasswordsSetting = true;
  Open(true, 2);
  HidePasswordsSetting = false;
  QApplication::processEvents();
  EXPECT_TRUE(
      MatchesScreenshot("account-dialog-masked", dialog_->grab(), DescribeWindow(*dialog_)));
}

// The dialog with the generator's choices open below its button, in one picture.
TEST_F(AddAccountDialogTest, ScreenshotOfTheGenerator) {
  Open(false);
  Type(dialog_->edtAccount, QStringLiteral("Forum"));
  QTest::mouseClick(dialog_->btnGenerate, Qt::LeftButton);
  QApplication::processEvents();
  QWidget* panel = dialog_->pnlGenerator;
  ASSERT_TRUE(panel->isVisible());
  // A fixed password in place of the one drawn, so that every drawing is the same.
  dialog_->edtPassw->setText(QStringLiteral("9nz/@]9<z<_DbiL.e^&r"));
  const QRect dialogPlace(dialog_->mapToGlobal(QPoint(0, 0)), dialog_->size());
  const QRect whole = dialogPlace.united(panel->geometry());
  QPixmap picture(whole.size());
  picture.fill(Qt::darkGray);
  QPainter painter(&picture);
  painter.drawPixmap(dialogPlace.topLeft() - whole.topLeft(), dialog_->grab());
  painter.drawPixmap(panel->geometry().topLeft() - whole.topLeft(), panel->grab());
  painter.end();
  EXPECT_TRUE(MatchesScreenshot("account-generator", picture,
                                DescribeWindow(*dialog_) + DescribeWindow(*panel)));
  QTest::keyClick(dialog_->pnlGenerator, Qt::Key_Escape);
}

// A text from a file may be longer than a field takes when typed; editing must not cut it.
TEST_F(AddAccountDialogTest, EditKeepsAStoredTextLongerThanTheFieldWhole) {
  const std::string remarks(260, 'r');
  AccountList = {Account("Bank", "ann", "pw", "", remarks)};
  Open(true, 1);
  EXPECT_EQ(dialog_->edtRemarks->text().size(), 260);
  Click();
  ASSERT_EQ(AccountList.size(), 1u);
  EXPECT_EQ(AccountList[0].Remarks, remarks);
  Open(false);
  EXPECT_EQ(dialog_->edtRemarks->maxLength(), 200);
}

}  // namespace
