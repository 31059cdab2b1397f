#include "tests/app/SafeguardsSupport.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include "app/QuillmarkU.h"
#include "dialogs/PasswordDialog.h"
#include "storage/QuillmarkFileAccessU.h"
#include "widgets/StringGrid.h"

void TSafeguardsTest::SetUp() {
  TAppTest::SetUp();
  previousClock_ = SetClock([this] { return now; });
  previousMaker_ = SetLoginManagerMaker([this] {
    auto manager = std::make_unique<TLoginManager>();
    login = manager.get();
    return manager;
  });
}

void TSafeguardsTest::TearDown() {
  TAppTest::TearDown();
  login = nullptr;
  SetLoginManagerMaker(previousMaker_);
  SetClock(previousClock_);
  QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

void TSafeguardsTest::Advance(qint64 ms) {
  now += ms;
  frmSafes->Poll();
  QCoreApplication::processEvents();
}

void TSafeguardsTest::OpenBank() {
  WriteThreeSafes();
  WriteSafeFile("QMKAAAAA.DAT", {MakeAccount("Mail", kUserId, kPassword, "mail.example")});
  StartAndShow();
  frmSafes->strgrdSafes->SetRow(1);
  WhenShown(frmPasswordVerify, [] {
    frmPasswordVerify->edtSafePassword->setText(QStringLiteral("ONE"));
    QTest::mouseClick(frmPasswordVerify->btnVerify, Qt::LeftButton);
  });
  QTest::mouseClick(frmSafes->btnOpenSafe, Qt::LeftButton);
  ASSERT_TRUE(OpenedSafe().has_value());
  ASSERT_EQ(AccountList.size(), 1u);
  frmSafes->strgrdOpenedSafe->SetRow(1);
  frmSafes->strgrdOpenedSafeClick();
}

bool TSafeguardsTest::SafeLocked() const {
  return !OpenedSafe() && AccountList.empty() && frmSafes->pnlSafes->isVisible() &&
         !frmSafes->pnlOpenedSafe->isEnabled() &&
         frmSafes->edtPassword->text() == QStringLiteral("-");
}

QString TSafeguardsTest::ClipboardText() {
  return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}
