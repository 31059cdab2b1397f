// Renders the main window for the documentation when QMK_SCREENSHOTS_DIR names a folder.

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
#include "widgets/PasswordReveal.h"
#include "widgets/StringGrid.h"

TEST_F(TAppTest, ScreenshotsOfTheMainWindow) {
  const QString folder = qEnvironmentVariable("QMK_SCREENSHOTS_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "QMK_SCREENSHOTS_DIR is not set";
  WriteSafesFile("QMKSAFES.DAT", {MakeSafe("Private", "Ann Example", "QMKAAAAA.DAT", "ONE"),
                                  MakeSafe("Household", "Ann Example", "QMKBBBBB.DAT", "TWO"),
                                  MakeSafe("Work", "Ann Example", "QMKCCCCC.DAT", "THREE")});
  WriteSafeFile("QMKAAAAA.DAT",
                {MakeAccount("Bank", "ann.example", "s3cret-Pw", "https://bank.example/login",
                             "Card PIN is kept elsewhere."),
                 MakeAccount("Mail", "ann@mail.example", "another-Pw", "https://mail.example"),
                 MakeAccount("Library", "A-10233", "books4me", "www.library.example")});
  StartAndShow();
  const QPixmap safes = frmSafes->grab();
  ASSERT_FALSE(safes.isNull());
  ASSERT_TRUE(safes.save(QDir(folder).filePath(QStringLiteral("main-safes.png"))));

  WhenShown(frmPasswordVerify, [] {
    frmPasswordVerify->edtSafePassword->setText(QStringLiteral("one"));
    QTest::mouseClick(frmPasswordVerify->btnVerify, Qt::LeftButton);
  });
  QTest::mouseClick(frmSafes->btnOpenSafe, Qt::LeftButton);
  ASSERT_EQ(AccountList.size(), 3u);
  // The status line tells of a copy.
  QTest::mouseClick(frmSafes->btnCopyPassword, Qt::LeftButton);
  const QPixmap opened = frmSafes->grab();
  ASSERT_FALSE(opened.isNull());
  ASSERT_TRUE(opened.save(QDir(folder).filePath(QStringLiteral("main-opened.png"))));

  // The selected account's password revealed with the eye beside it.
  frmSafes->actShowPassword->trigger();
  const QPixmap revealed = frmSafes->grab();
  ASSERT_FALSE(revealed.isNull());
  ASSERT_TRUE(revealed.save(QDir(folder).filePath(QStringLiteral("main-revealed.png"))));
}
