#include "desktop/ClipboardClearer.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

#include "desktop/Clock.h"
#include "tests/support/Secrets.h"

namespace {

// A clearer on a clock the test moves; the clipboard starts empty.
class ClipboardClearerTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetClock([this] { return now_; });
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
  }
  void TearDown() override { SetClock(previous_); }

  static QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

  qint64 now_ = 1000;
  TClock previous_;
  TClipboardClearer clearer_;
};

TEST_F(ClipboardClearerTest, ClearsWhenItsTimeHasComeAndSaysItIsDone) {
  QSignalSpy finished(&clearer_, &TClipboardClearer::Finished);
  clearer_.Copy(QStringLiteral("pw 1"), 5);
  EXPECT_SECRET_EQ(ClipboardText(), QStringLiteral("pw 1")) << "the copy is not on the clipboard";
  now_ += 4999;
  clearer_.Poll();
  EXPECT_TRUE(clearer_.Waiting());
  EXPECT_EQ(finished.count(), 0);
  now_ += 1;
  clearer_.Poll();
  EXPECT_FALSE(clearer_.Waiting());
  EXPECT_TRUE(ClipboardText().isEmpty()) << "the copy is still on the clipboard";
  EXPECT_EQ(finished.count(), 1);
  clearer_.ClearIfOurs();  // nothing waits any more
  EXPECT_EQ(finished.count(), 1);
}

TEST_F(ClipboardClearerTest, LeavesWhatWasCopiedSinceAndIsDoneAllTheSame) {
  QSignalSpy finished(&clearer_, &TClipboardClearer::Finished);
  clearer_.Copy(QStringLiteral("pw 2"), 5);
  QGuiApplication::clipboard()->setText(QStringLiteral("copied since"));
  now_ += 5000;
  clearer_.Poll();
  EXPECT_SECRET_EQ(ClipboardText(), QStringLiteral("copied since"));
  EXPECT_FALSE(clearer_.Waiting());
  EXPECT_EQ(finished.count(), 1);
}

TEST_F(ClipboardClearerTest, ClearsAtOnceWhenAskedAndNeverByTimeWithoutSeconds) {
  QSignalSpy finished(&clearer_, &TClipboardClearer::Finished);
  clearer_.Copy(QStringLiteral("pw 3"), 0);
  now_ += qint64{1000} * 60 * 60 * 24 * 365;
  clearer_.Poll();
  EXPECT_TRUE(clearer_.Waiting());
  clearer_.ClearIfOurs();
  EXPECT_TRUE(ClipboardText().isEmpty()) << "the copy is still on the clipboard";
  EXPECT_EQ(finished.count(), 1);
}

}  // namespace
