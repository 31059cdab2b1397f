// The search field of the opened safe, typed into as the user types: it narrows the account
// list at once, and the commands act on the account selected, whatever it hides.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest/QTest>
#include <cstddef>
#include <vector>

#include "app/QuillmarkU.h"
#include "app/SafeLock.h"
#include "dialogs/AccountDialog.h"
#include "report/ReportWindow.h"
#include "tests/accounts/AccountsTestSupport.h"
#include "tests/support/Secrets.h"
#include "widgets/ClickLabel.h"
#include "widgets/StringGrid.h"

namespace {

const std::string kFile = "QMKAAAAA.DAT";  // the file of the first of WriteThreeSafes()

// Stored texts are Windows-1252: "Müller Bäckerei", "Éclair Café".
const SAFEINFOARRAY kAccounts = {
    Account("M\xfcller B\xe4"
            "ckerei",
            "mm", "rye-42", "https://baeckerei.example", "bread"),
    Account("Bank", "ann", "pin-1", "https://bank.example", "card"),
    Account("\xc9"
            "clair Caf\xe9",
            "claire", "choux", "www.cafe.example", ""),
    Account("Mail", "ann@mail.example", "bank-pw", "https://mail.example", ""),
    Account("Shop", "bob", "shop-pw", "www.shop.example", "ask Muller"),
};

class TSearchTest : public TAccountsTest {
 protected:
  void SetUp() override {
    TAccountsTest::SetUp();
    OpenFirstSafe(kAccounts);
  }

  // Types text into the emptied search field, key by key, as the user does with the
  // focus in it.
  static void Search(const QString& text) {
    ActivateMainWindow();
    frmSafes->edtSearch->setFocus(Qt::OtherFocusReason);
    frmSafes->edtSearch->clear();
    QTest::keyClicks(frmSafes->edtSearch, text);
  }

  static QStringList Names(const std::vector<std::size_t>& entries) {
    QStringList names;
    for (const std::size_t entry : entries) {
      names << QString::fromLatin1(kAccounts[entry].Account.c_str());
    }
    return names;
  }

  void ExpectListed(const std::vector<std::size_t>& entries) const {
    EXPECT_EQ(GridNames(), entries.empty() ? QStringList({QString()}) : Names(entries));
  }
};

TEST_F(TSearchTest, TypingNarrowsTheListToTheAccountsHoldingEveryWord) {
  struct TCase {
    const char* typed;
    std::vector<std::size_t> found;  // entries, in the list's order
  };
  const TCase cases[] = {
      {"muller", {0, 4}},         // the name, and the remarks of another
      {"MULLER bread", {0}},      // every word must match, anywhere
      {"bread muller", {0}},      //
      {"eclair", {2}},            // accents and case do not count
      {"ann", {1, 3}},            // user ids
      {"ann card", {1}},          //
      {"bank", {1}},              // never by the password ("bank-pw" is Mail's)
      {"shop.example", {4}},      // URLs
      {"  cafe   claire ", {2}},  // blanks only separate words
      {"", {0, 1, 2, 3, 4}},
  };
  TfrmSafes& w = *frmSafes;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed);
    Search(QString::fromLatin1(c.typed));
    ExpectListed(c.found);
    // The first match is selected and shown.
    EXPECT_EQ(w.strgrdOpenedSafe->Row(), 1);
    EXPECT_EQ(SelectedAccountIndex(), std::optional<std::size_t>(c.found[0]));
    ExpectDetailsShow(kAccounts[c.found[0]]);
    EXPECT_FALSE(w.lblNoMatch->isVisible());
    EXPECT_TRUE(w.btnEditAccount->isEnabled());
    // The focus stays in the field while the user types.
    EXPECT_EQ(QApplication::focusWidget(), w.edtSearch);
  }
  EXPECT_TRUE(AccountList == kAccounts);
}

TEST_F(TSearchTest, NoMatchEmptiesTheDetailsSaysSoAndLeavesNothingToActOn) {
  TfrmSafes& w = *frmSafes;
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  Search(QStringLiteral("muller zzz"));
  ExpectListed({});
  EXPECT_TRUE(w.lblNoMatch->isVisible());
  EXPECT_EQ(w.lblNoMatch->text(), QStringLiteral("No account matches"));
  EXPECT_EQ(SelectedAccountIndex(), std::nullopt);
  EXPECT_EQ(w.edtUserId->text(), QString());
  EXPECT_SECRET_EQ(w.edtPassword->text(), QString());
  EXPECT_EQ(w.lblURL->text(), QString());
  EXPECT_EQ(w.mNotes->toPlainText(), QString());
  EXPECT_FALSE(w.btnEditAccount->isEnabled());
  EXPECT_FALSE(w.btnRemoveAccount->isEnabled());

  for (QToolButton* copy : {w.btnCopyUserId, w.btnCopyPassword}) Click(copy);
  QTest::mouseClick(w.lblURL, Qt::LeftButton);
  w.btnEditAccountClick();
  w.btnRemoveAccountClick();
  EXPECT_SECRET_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
  EXPECT_TRUE(openedUrls.empty());
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(ReadAccounts(kFile) == kAccounts);

  // One key less and the account is back.
  QTest::keyClick(w.edtSearch, Qt::Key_Backspace);
  QTest::keyClick(w.edtSearch, Qt::Key_Backspace);
  QTest::keyClick(w.edtSearch, Qt::Key_Backspace);
  QTest::keyClick(w.edtSearch, Qt::Key_Backspace);
  ExpectListed({0, 4});
  EXPECT_FALSE(w.lblNoMatch->isVisible());
  ExpectDetailsShow(kAccounts[0]);
}

TEST_F(TSearchTest, TheOrderIsTheListsSortedOrInFileOrder) {
  TfrmSafes& w = *frmSafes;
  Search(QStringLiteral("example"));
  ExpectListed({0, 1, 2, 3, 4});
  w.chkbxSorted->setChecked(true);  // read again, sorted by account name; the search stays
  EXPECT_EQ(w.edtSearch->text(), QStringLiteral("example"));
  EXPECT_EQ(GridNames(), QStringList({QStringLiteral("Bank"),
                                      QString::fromLatin1("\xc9"
                                                          "clair Caf\xe9"),
                                      QStringLiteral("Mail"),
                                      QString::fromLatin1("M\xfcller B\xe4"
                                                          "ckerei"),
                                      QStringLiteral("Shop")}));
  // Müller, Bank and Éclair in the file; sorted, Müller comes last.
  Search(QStringLiteral("c"));
  EXPECT_EQ(GridNames(), QStringList({QStringLiteral("Bank"),
                                      QString::fromLatin1("\xc9"
                                                          "clair Caf\xe9"),
                                      QString::fromLatin1("M\xfcller B\xe4"
                                                          "ckerei")}));
  EXPECT_EQ(SelectedAccountIndex(), std::optional<std::size_t>(0));  // Bank, sorted first
  w.chkbxSorted->setChecked(false);
  ExpectListed({0, 1, 2});
}

TEST_F(TSearchTest, CopyUrlEditRemoveAndPrintActOnTheSelectedAccount) {
  TfrmSafes& w = *frmSafes;
  Search(QStringLiteral("ann"));  // Bank and Mail; the user picks Mail
  w.strgrdOpenedSafe->setFocus();
  QTest::keyClick(w.strgrdOpenedSafe, Qt::Key_Down);
  ASSERT_EQ(SelectedAccountIndex(), std::optional<std::size_t>(3));
  ExpectDetailsShow(kAccounts[3]);

  Click(w.btnCopyPassword);
  EXPECT_SECRET_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bank-pw"))
      << "the password copied is not Mail's";
  Click(w.btnCopyUserId);
  EXPECT_SECRET_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ann@mail.example"));
  QTest::mouseClick(w.lblURL, Qt::LeftButton);
  ASSERT_EQ(openedUrls.size(), 1u);
  EXPECT_EQ(openedUrls[0], QUrl(QStringLiteral("https://mail.example")));

  // The report holds the whole safe, the hidden accounts too.
  QString report;
  WhenShown(frmReport, [&] {
    report = frmReport->reReport->toPlainText();
    frmReport->close();
  });
  Click(w.btnReport);
  for (const SAFEINFO& account : kAccounts) {
    EXPECT_TRUE(report.contains(QString::fromLatin1(account.Account.c_str()))) << account.Account;
  }

  // Edited, Mail still matches: the search stays and Mail stays selected.
  QString edited;
  WhenShown(frmAddAccount, [&] {
    edited = frmAddAccount->edtAccount->text();
    TypeInto(frmAddAccount->edtRemarks, QStringLiteral("two-step"));
    Click(frmAddAccount->btnAddAccount);
  });
  Click(w.btnEditAccount);
  EXPECT_EQ(edited, QStringLiteral("Mail"));
  SAFEINFOARRAY expected = kAccounts;
  expected[3].Remarks = "two-step";
  expected[3] = Today(expected[3]);
  EXPECT_TRUE(ReadAccounts(kFile) == expected);
  EXPECT_EQ(w.edtSearch->text(), QStringLiteral("ann"));
  ExpectListed({1, 3});
  EXPECT_EQ(SelectedAccountIndex(), std::optional<std::size_t>(3));

  // Removed: asked by Mail's name, the rest of the search is listed.
  Click(w.btnRemoveAccount);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Mail")));
  expected.erase(expected.begin() + 3);
  EXPECT_TRUE(ReadAccounts(kFile) == expected);
  EXPECT_EQ(GridNames(), QStringList({QStringLiteral("Bank")}));
  EXPECT_EQ(SelectedAccountIndex(), std::optional<std::size_t>(1));
  ExpectDetailsShow(kAccounts[1]);
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
}

// An account just added or edited stays in sight and selected: a search that would hide
// it is cleared; one that matches it stays.
TEST_F(TSearchTest, AnAccountJustStoredIsShownAndSelectedTheSearchGivingWay) {
  struct TCase {
    const char* search;
    bool edit;  // else add
    TTypedAccount typed;
    const char* searchAfter;
    std::size_t selected;
    int rows;
  };
  const TCase cases[] = {
      {"ann", false, {"Bakery", "ann.b", "x-1", {}, {}}, "ann", 5, 3},
      {"ann", false, {"Garden", "gil", "x-2", {}, {}}, "", 5, 6},
      {"eclair", true, {"Eclair shop", "claire", "choux", {}, {}}, "eclair", 2, 1},
      {"eclair", true, {"Patisserie", "p", "choux", {}, {}}, "", 2, 5},
  };
  TfrmSafes& w = *frmSafes;
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.search << " then " << c.typed.account.toStdString());
    Search(QString::fromLatin1(c.search));
    AnswerAccountDialog(c.typed);
    Click(c.edit ? w.btnEditAccount : w.btnAddAccount);
    EXPECT_EQ(w.edtSearch->text(), QString::fromLatin1(c.searchAfter));
    EXPECT_EQ(w.strgrdOpenedSafe->RowCount() - 1, c.rows);
    EXPECT_EQ(SelectedAccountIndex(), std::optional<std::size_t>(c.selected));
    ASSERT_LT(c.selected, AccountList.size());
    EXPECT_EQ(w.edtUserId->text(), c.typed.userId);
    // Put back as it was for the next case.
    WriteSafeFile(kFile, kAccounts);
    Click(w.btnCloseSafe);
    OpenSafe(1, QStringLiteral("one"));
  }
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
}

TEST_F(TSearchTest, ClosingOrLockingTheSafeClearsTheSearch) {
  TfrmSafes& w = *frmSafes;
  for (const bool lock : {false, true}) {
    SCOPED_TRACE(lock ? "locked" : "closed");
    Search(QStringLiteral("muller zzz"));
    ASSERT_TRUE(w.lblNoMatch->isVisible());
    if (lock) {
      emit w.SafeLock->LockDue();
    } else {
      Click(w.btnCloseSafe);
    }
    ASSERT_TRUE(w.pnlSafes->isVisible());
    EXPECT_EQ(w.edtSearch->text(), QString());
    EXPECT_FALSE(w.edtSearch->isUndoAvailable()) << "the search can be brought back";
    EXPECT_FALSE(w.lblNoMatch->isVisible());
    OpenSafe(1, QStringLiteral("one"));
    ExpectListed({0, 1, 2, 3, 4});
  }
}

TEST_F(TSearchTest, CtrlFFindsTheFieldEscClearsItAndGoesBackToTheList) {
  TfrmSafes& w = *frmSafes;
  for (QWidget* from :
       std::initializer_list<QWidget*>{w.strgrdOpenedSafe, w.mNotes, w.chkbxSorted}) {
    SCOPED_TRACE(from->metaObject()->className());
    PressKey(from, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.edtSearch);
  }
  QTest::keyClicks(w.edtSearch, QStringLiteral("ann"));
  w.strgrdOpenedSafe->SetRow(2);  // Mail
  w.strgrdOpenedSafeClick();
  PressKey(w.edtSearch, Qt::Key_Escape);
  EXPECT_EQ(w.edtSearch->text(), QString());
  ExpectListed({0, 1, 2, 3, 4});
  EXPECT_EQ(QApplication::focusWidget(), w.strgrdOpenedSafe);
  // The account found stays selected.
  EXPECT_EQ(SelectedAccountIndex(), std::optional<std::size_t>(3));
  ExpectDetailsShow(kAccounts[3]);

  // Ctrl+F again selects what was typed, so that typing replaces it.
  PressKey(w.strgrdOpenedSafe, Qt::Key_F, Qt::ControlModifier);
  QTest::keyClicks(w.edtSearch, QStringLiteral("shop"));
  PressKey(w.strgrdOpenedSafe, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(w.edtSearch->selectedText(), QStringLiteral("shop"));
  QTest::keyClicks(w.edtSearch, QStringLiteral("bob"));
  EXPECT_EQ(w.edtSearch->text(), QStringLiteral("bob"));
  ExpectListed({4});
  // Enter goes to the list, the search kept.
  QTest::keyClick(w.edtSearch, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), w.strgrdOpenedSafe);
  EXPECT_EQ(w.edtSearch->text(), QStringLiteral("bob"));
}

}  // namespace
