// Another machine's version of the opened safe arrives (a file-sync tool replaces its file)
// while the window has the safe open: the window's next write merges it in, shows the
// merge and tells what came in.

#include <QLabel>
#include <QToolButton>

#include "app/QuillmarkU.h"
#include "tests/accounts/AccountsTestSupport.h"
#include "tests/support/Secrets.h"
#include "widgets/StringGrid.h"

namespace {

const SAFEINFO kBank = Account("Bank", "ann", "pin-1", "https://bank.example/login", "card");
const SAFEINFO kMail = Account("Mail", "ann@mail.example", "mail-pw", "https://mail.example", "");
const std::string kFile = "QMKAAAAA.DAT";  // the file of the first of WriteThreeSafes()

}  // namespace

TEST_F(TAccountsTest, AnAccountAddedElsewhereWhileTheSafeIsOpenIsKeptAndTold) {
  OpenFirstSafe({kBank});
  // Machine B added Mail; the sync tool put its file in place.
  WriteSafeFile(kFile, {kBank, kMail});

  AnswerAccountDialog({QStringLiteral("Shop"), QStringLiteral("ann.shop"),
                       QStringLiteral("shop-pw"), QString(), QString()});
  Click(frmSafes->btnAddAccount);
  ASSERT_TRUE(AllDialogActionsRanAndClosed());

  const SAFEINFO shop = Today(Account("Shop", "ann.shop", "shop-pw", "", ""));
  EXPECT_SECRET_EQ(SafeFileLines(kFile), ExpectedSafeFileLines({kBank, kMail, shop}));
  EXPECT_EQ(AccountList, SAFEINFOARRAY({kBank, kMail, shop}));
  EXPECT_EQ(GridNames(),
            QStringList({QStringLiteral("Bank"), QStringLiteral("Mail"), QStringLiteral("Shop")}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, TMsgKind::Information);
  EXPECT_EQ(
      messages[0].text,
      QStringLiteral("QMKAAAAA.DAT had changed on disk: 1 account added elsewhere was kept."));

  // The merge is the version seen now: the next write has nothing to tell.
  AnswerAccountDialog({QStringLiteral("Tax"), QStringLiteral("ann"), QStringLiteral("tax-pw"),
                       QString(), QString()});
  Click(frmSafes->btnAddAccount);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(ReadAccounts(kFile).size(), 4u);
}

TEST_F(TAccountsTest, AnAccountEditedHereStaysSelectedAfterAMerge) {
  OpenFirstSafe({kBank, kMail});
  frmSafes->strgrdOpenedSafe->SetRow(2);
  frmSafes->strgrdOpenedSafeClick();
  // Elsewhere an account was put before Mail.
  const SAFEINFO atm = Account("ATM", "ann", "atm-pw", "", "");
  WriteSafeFile(kFile, {atm, kBank, kMail});

  AnswerAccountDialog({QStringLiteral("Mail"), QStringLiteral("ann@mail.example"),
                       QStringLiteral("new-pw"), QString(), QString()});
  Click(frmSafes->btnEditAccount);
  ASSERT_TRUE(AllDialogActionsRanAndClosed());

  EXPECT_EQ(GridNames(),
            QStringList({QStringLiteral("ATM"), QStringLiteral("Bank"), QStringLiteral("Mail")}));
  EXPECT_EQ(frmSafes->strgrdOpenedSafe->Row(), 3);
  EXPECT_SECRET_EQ(frmSafes->edtPassword->text(), QStringLiteral("new-pw"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(
      messages[0].text,
      QStringLiteral("QMKAAAAA.DAT had changed on disk: 1 account added elsewhere was kept."));
}

// Of two accounts with one name and user id, the one edited stays selected, not the first.
TEST_F(TAccountsTest, OfTwoAccountsAlikeTheOneEditedStaysSelectedAfterAMerge) {
  const SAFEINFO home = Account("Mail", "ann", "home-pw", "", "home");
  const SAFEINFO work = Account("Mail", "ann", "work-pw", "", "work");
  OpenFirstSafe({home, work});
  frmSafes->strgrdOpenedSafe->SetRow(2);
  frmSafes->strgrdOpenedSafeClick();
  const SAFEINFO atm = Account("ATM", "ann", "atm-pw", "", "");
  WriteSafeFile(kFile, {atm, home, work});

  AnswerAccountDialog({QStringLiteral("Mail"), QStringLiteral("ann"), QStringLiteral("new-pw"),
                       QString(), QStringLiteral("work")});
  Click(frmSafes->btnEditAccount);
  ASSERT_TRUE(AllDialogActionsRanAndClosed());

  EXPECT_EQ(GridNames(),
            QStringList({QStringLiteral("ATM"), QStringLiteral("Mail"), QStringLiteral("Mail")}));
  EXPECT_EQ(frmSafes->strgrdOpenedSafe->Row(), 3);
  EXPECT_SECRET_EQ(frmSafes->edtPassword->text(), QStringLiteral("new-pw"));
}
