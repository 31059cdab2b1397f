// The main window's pictures in docs/, drawn again when QMK_SCREENSHOTS_DIR names a folder
// and otherwise checked against what the window shows (tests/support/Screenshots.h).

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include "app/QuillmarkU.h"
#include "dialogs/PasswordDialog.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/Screenshots.h"
#include "widgets/PasswordReveal.h"
#include "widgets/StringGrid.h"

TEST_F(TAppTest, ScreenshotsOfTheMainWindow) {
  WriteSafesFile("QMKSAFES.DAT", {MakeSafe("Private", "Ann Example", "QMKAAAAA.DAT", "ONE"),
                                  MakeSafe("Household", "Ann Example", "QMKBBBBB.DAT", "TWO"),
                                  MakeSafe("Work", "Ann Example", "QMKCCCCC.DAT", "THREE")});
  WriteSafeFile("QMKAAAAA.DAT",
                {MakeAccount("Bank", "ann.example", "s3cret-Pw", "https://bank.example/login",
                             "Card PIN is kept elsewhere."),
                 MakeAccount("Mail", "ann@mail.example", "another-Pw", "https://mail.example"),
                 MakeAccount("Library", "A-10233", "books4me", "www.library.example")});
  StartAndShow();
  EXPECT_TRUE(MatchesScreenshot("main-safes", frmSafes->grab(), DescribeWindow(*frmSafes)));

  WhenShown(frmPasswordVerify, [] {
    frmPasswordVerify->edtSafePassword->setText(QStringLiteral("one"));
    QTest::mouseClick(frmPasswordVerify->btnVerify, Qt::LeftButton);
  });
  QTest::mouseClick(frmSafes->btnOpenSafe, Qt::LeftButton);
  ASSERT_EQ(AccountList.size(), 3u);
  // The status line tells of a copy.
  QTest::mouseClick(frmSafes->btnCopyPassword, Qt::LeftButton);
  EXPECT_TRUE(MatchesScreenshot("main-opened", frmSafes->grab(), DescribeWindow(*frmSafes)));

  // The selected account's password revealed with the eye beside it.
  frmSafes->actShowPassword->trigger();
  EXPECT_TRUE(MatchesScreenshot("main-revealed", frmSafes->grab(), DescribeWindow(*frmSafes)));
}

TEST_F(TAppTest, ScreenshotOfTheSafeDialog) {
  StartAndShow();
  // Drawn while it is open: it is modal, so the click returns when it has closed.
  WhenShown(frmAddSafe, [] {
    frmAddSafe->edtSafename->setText(QStringLiteral("Private"));
    frmAddSafe->edtSafeOwner->setText(QStringLiteral("Ann Example"));
    frmAddSafe->edtPassw1->setText(QStringLiteral("one"));
    frmAddSafe->edtPassw2->setText(QStringLiteral("one"));
    EXPECT_TRUE(MatchesScreenshot("safe-dialog", frmAddSafe->grab(), DescribeWindow(*frmAddSafe)));
    frmAddSafe->reject();
  });
  QTest::mouseClick(frmSafes->btnCreateNewSafe, Qt::LeftButton);
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
}
