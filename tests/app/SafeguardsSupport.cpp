/*
 * Gives the safeguard tests a clock and a login manager they control. The installed clock reads
 * now, so it moves only when Advance adds to it and then polls the main window. OpenBank brings
 * the program to an opened safe with its one account selected, and SafeLocked checks that nothing
 * of such a state is left.
 */
#include "tests/app/SafeguardsSupport.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>

#include "app/QuillmarkU.h"
#include "storage/QuillmarkFileAccessU.h"
#include "widgets/StringGrid.h"

void TSafeguardsTest::SetUp() {
  TAppTest::SetUp();
  previousClock_ = SetClock([this] { return now; });
  previousMaker_ = SetLoginManagerMaker([this] {
    auto manager = std::make_unique<TLoginManager>();
    // The caller owns the manager; login only borrows it.
    login = manager.get();
    return manager;
  });
}

void TSafeguardsTest::TearDown() {
  TAppTest::TearDown();
  login = nullptr;
  // Both hooks capture this fixture, so the previous ones must be back before it is destroyed.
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
  ASSERT_NO_FATAL_FAILURE(OpenSafeAt(1, QStringLiteral("ONE")));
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
