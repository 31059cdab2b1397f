// The safe lock on its own, without a main window: it decides when the opened safe locks
// and says so through its signal, and it tells a command whether a lock cancelled the
// dialog the command showed.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QTimer>
#include <memory>

#include "app/SafeLock.h"
#include "desktop/Clock.h"
#include "desktop/LoginManager.h"
#include "state/ApplicationState.h"

namespace {

class TSafeLockTest : public testing::Test {
 protected:
  void SetUp() override {
    previousClock_ = SetClock([this] { return now_; });
    previousMaker_ = SetLoginManagerMaker([this] {
      auto manager = std::make_unique<TLoginManager>();
      login_ = manager.get();
      return manager;
    });
  }
  void TearDown() override {
    lock_.reset();
    ResetApplicationState();
    SetLoginManagerMaker(previousMaker_);
    SetClock(previousClock_);
  }

  void MakeLock(int lockIdleSeconds) {
    TSettings settings;
    settings.LockIdleSeconds = lockIdleSeconds;
    settings.LockOnScreenLock = true;
    lock_ = std::make_unique<TSafeLock>(settings, nullptr);
    spy_ = std::make_unique<QSignalSpy>(lock_.get(), &TSafeLock::LockDue);
  }
  static void OpenSomeSafe() {
    SAFEENTRY safe;
    safe.SafeName = std::string("Bank");
    safe.FileName = std::string("QMKAAAAA.DAT");
    SetOpenedSafe(safe);
  }
  void Advance(qint64 ms) {
    now_ += ms;
    lock_->Poll();
    QCoreApplication::processEvents();
  }
  qsizetype LocksDue() const { return spy_->count(); }

  std::unique_ptr<TSafeLock> lock_;
  std::unique_ptr<QSignalSpy> spy_;
  TLoginManager* login_ = nullptr;

 private:
  qint64 now_ = 5'000'000;
  TClock previousClock_;
  TLoginManagerMaker previousMaker_;
};

TEST_F(TSafeLockTest, AnIdleOpenedSafeIsDueOnceItsTimeIsUp) {
  MakeLock(30);
  Advance(3'600'000);
  EXPECT_EQ(LocksDue(), 0) << "no safe is open";
  OpenSomeSafe();
  Advance(0);  // the idle time counts from the opening
  Advance(29'999);
  EXPECT_EQ(LocksDue(), 0);
  Advance(1);
  EXPECT_EQ(LocksDue(), 1);
  // The lock only tells: closing the safe is the window's work.
  EXPECT_TRUE(OpenedSafe().has_value());
}

TEST_F(TSafeLockTest, AScreenLockIsDueAtOnceWhateverTheIdleTime) {
  MakeLock(0);
  ASSERT_NE(login_, nullptr);
  emit login_->SessionLocked();
  QCoreApplication::processEvents();
  EXPECT_EQ(LocksDue(), 0) << "no safe is open";
  OpenSomeSafe();
  emit login_->AboutToSleep();
  QCoreApplication::processEvents();
  EXPECT_EQ(LocksDue(), 1);
  Advance(86'400'000);
  EXPECT_EQ(LocksDue(), 1);
}

// A command asks once whether its dialog was cancelled by a lock, with or without a safe
// open; a lock before or after the dialog, or a dialog the user closes, is not one.
TEST_F(TSafeLockTest, ACommandLearnsWhetherALockCancelledItsDialog) {
  struct TCase {
    const char* what;
    bool safeOpen;
    bool lockBefore;
    bool lockDuring;
    bool cancelled;
  };
  const TCase cases[] = {
      {"user closes, no safe", false, false, false, false},
      {"user closes, safe open", true, false, false, false},
      {"lock during, no safe", false, false, true, true},
      {"lock during, safe open", true, false, true, true},
      {"lock before only", false, true, false, false},
  };
  MakeLock(0);
  ASSERT_NE(login_, nullptr);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetApplicationState();
    if (c.safeOpen) OpenSomeSafe();
    if (c.lockBefore) emit login_->SessionLocked();
    QDialog dialog;
    bool closedByLock = false;
    QTimer::singleShot(0, &dialog, [&] {
      if (c.lockDuring) emit login_->SessionLocked();
      closedByLock = !dialog.isVisible();
      if (dialog.isVisible()) dialog.reject();
    });
    EXPECT_EQ(lock_->CancelledDuring([&] { dialog.exec(); }), c.cancelled);
    EXPECT_EQ(closedByLock, c.lockDuring);
    QCoreApplication::processEvents();
  }
}

}  // namespace
