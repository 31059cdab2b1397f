// The commands act on the entry that the selected row shows, also when the account
// grid hides accounts or lists them in an order of its own.

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cstddef>
#include <vector>

#include "app/QuillmarkU.h"
#include "dialogs/AccountDialog.h"
#include "tests/accounts/AccountsTestSupport.h"
#include "tests/support/Secrets.h"
#include "widgets/StringGrid.h"

namespace {

const std::string kFile = "QMKAAAAA.DAT";  // the file of the first of WriteThreeSafes()

const SAFEINFOARRAY kAccounts = {
    Account("Bank", "ann", "pin-1", "https://bank.example", "card", 1, 2, 2020),
    Account("Mail", "ann@mail.example", "mail-pw", "https://mail.example", "", 3, 4, 2021),
    Account("Shop", "ann.shop", "shop-pw", "www.shop.example", "points", 5, 6, 2022),
};

struct TViewCase {
  std::vector<std::size_t> shown;  // the entries the grid lists, row 1 on
  int row;                         // the row selected
  std::size_t entry;               // the entry that row shows
};

const TViewCase kViews[] = {
    {{2, 0}, 1, 2},     // reordered, Mail hidden
    {{2, 0}, 2, 0},     //
    {{1}, 1, 1},        // all but one hidden
    {{0, 1, 2}, 3, 2},  // every entry in file order
};

class TSelectionByEntryTest : public TAccountsTest {
 protected:
  void OpenWithView(const TViewCase& c) {
    WriteSafeFile(kFile, kAccounts);
    OpenSafe(1, QStringLiteral("one"));
    ShowView(c);
  }
  static void ShowView(const TViewCase& c) {
    frmSafes->ShowAccounts(c.shown);
    frmSafes->strgrdOpenedSafe->SetRow(c.row);
    frmSafes->strgrdOpenedSafeClick();
  }
};

TEST_F(TSelectionByEntryTest, CopyEditAndRemoveActOnTheEntryTheRowShows) {
  WriteThreeSafes();
  StartAndShow();
  for (const TViewCase& c : kViews) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " shows entry " << c.entry);
    const SAFEINFO& chosen = kAccounts[c.entry];
    OpenWithView(c);
    ASSERT_EQ(GridNames().size(), static_cast<qsizetype>(c.shown.size()));
    EXPECT_EQ(GridNames()[c.row - 1], QString::fromStdString(chosen.Account));
    ExpectDetailsShow(chosen);

    Click(frmSafes->btnCopyPassword);
    EXPECT_SECRET_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(chosen.Password))
        << "the password copied is not the entry's";
    Click(frmSafes->btnCopyUserId);
    EXPECT_SECRET_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(chosen.UserId));

    // Edit shows the entry, stores it in its place and keeps it selected.
    QString shownName;
    WhenShown(frmAddAccount, [&] {
      shownName = frmAddAccount->edtAccount->text();
      TypeInto(frmAddAccount->edtRemarks, QStringLiteral("edited"));
      Click(frmAddAccount->btnAddAccount);
    });
    Click(frmSafes->btnEditAccount);
    EXPECT_EQ(shownName, QString::fromStdString(chosen.Account));
    SAFEINFOARRAY expected = kAccounts;
    expected[c.entry].Remarks = "edited";
    expected[c.entry] = Today(expected[c.entry]);
    EXPECT_TRUE(AccountList == expected);
    EXPECT_TRUE(ReadAccounts(kFile) == expected);
    EXPECT_EQ(SelectedAccountIndex(), std::optional<std::size_t>(c.entry));
    ExpectDetailsShow(expected[c.entry]);

    // Remove asks for the entry's name and takes out that entry only.
    ShowView(c);
    confirmAnswer = TMsgAnswer::Yes;
    messages.clear();
    Click(frmSafes->btnRemoveAccount);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QString::fromStdString(chosen.Account)));
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(c.entry));
    EXPECT_TRUE(AccountList == expected);
    EXPECT_TRUE(ReadAccounts(kFile) == expected);

    Click(frmSafes->btnCloseSafe);
  }
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
}

// A view that shows no account leaves nothing selected: no command touches an entry.
TEST_F(TSelectionByEntryTest, AViewShowingNoAccountSelectsNone) {
  WriteThreeSafes();
  StartAndShow();
  OpenWithView({{}, 1, 0});
  EXPECT_EQ(SelectedAccountIndex(), std::nullopt);
  EXPECT_FALSE(frmSafes->btnEditAccount->isEnabled());
  EXPECT_FALSE(frmSafes->btnRemoveAccount->isEnabled());
  EXPECT_SECRET_EQ(frmSafes->edtPassword->text(), QStringLiteral("-"));

  bool dialogShown = false;
  WhenShown(frmAddAccount, [&] {
    dialogShown = true;
    frmAddAccount->reject();
  });
  frmSafes->btnEditAccountClick();
  frmSafes->btnRemoveAccountClick();
  EXPECT_FALSE(dialogShown);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(AccountList == kAccounts);
  EXPECT_TRUE(ReadAccounts(kFile) == kAccounts);
}

}  // namespace
