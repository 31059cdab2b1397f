// Masked password fields: what they draw, what they hold, and the eye that reveals them.

#include "tests/support/Secrets.h"
#include "widgets/PasswordReveal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include "widgets/MaskedText.h"
#include "widgets/WidgetFactories.h"

namespace {

const QString kPassword = QStringLiteral("s3cret-Pw");
// Eight dots against the nine characters of the password, so a mask that followed the length would
// fail the comparison.
const QString kDots = QString(8, QChar(u'\u25CF'));

// The static text of the main window, and a plain one made the same way for comparison.
struct TTexts {
  // The panel owns both texts and deletes them. They have the same size, so their pictures can be
  // compared pixel by pixel.
  QWidget panel;
  TMaskedText* masked = MakeMaskedText(&panel, QRect(4, 4, 278, 20));
  QLabel* plain = MakeStaticText(&panel, QRect(4, 30, 278, 20));
};

QImage Drawn(QWidget* widget) {
  // grab() renders the widget even if it was never shown, so the drawing tests need no window on
  // the screen.
  return widget->grab().toImage();
}

QToolButton* EyeOf(const QWidget* field) {
  return field->findChild<QToolButton*>();
}

TEST(MaskedTextTest, MaskedItDrawsWhatAPlainTextOfDotsDrawsAndKeepsItsText) {
  TTexts t;
  t.masked->setText(kPassword);
  t.masked->SetMasked(true);
  t.plain->setText(kDots);
  EXPECT_SECRET_EQ(t.masked->text(), kPassword);
  EXPECT_SECRET_EQ(t.masked->ShownText(), kDots) << "a fixed number of dots, whatever the length";
  EXPECT_EQ(Drawn(t.masked), Drawn(t.plain));
  EXPECT_EQ(t.masked->accessibleName(), QStringLiteral("Hidden password"));

  // Still masked, but an empty text gets no dots, which would hint at a password that is not
  // there.
  t.masked->setText(QString());
  EXPECT_SECRET_EQ(t.masked->ShownText(), QString());
}

TEST(MaskedTextTest, UnmaskedItDrawsExactlyAsAPlainText) {
  TTexts t;
  t.masked->setText(kPassword);
  t.masked->SetMasked(true);
  // Masked first, so the test proves that unmasking takes back the dots and the accessible name,
  // not just that a fresh text looks plain.
  t.masked->SetMasked(false);
  t.plain->setText(kPassword);
  EXPECT_SECRET_EQ(t.masked->ShownText(), kPassword);
  EXPECT_EQ(Drawn(t.masked), Drawn(t.plain));
  EXPECT_EQ(t.masked->accessibleName(), QString());
}

TEST(PasswordRevealTest, TheEyeInALineEditSwitchesItsEchoAndConcealingMasksAgain) {
  QWidget window;
  QLineEdit* edit = MakeEdit(&window, QRect(73, 77, 288, 21), 50);
  edit->setText(kPassword);
  // The reveal is an action placed in the edit. Declared after the window, it is destroyed first,
  // while the edit still exists.
  TPasswordReveal reveal(edit);
  reveal.SetMasking(true);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(edit->actions().contains(&reveal));
  EXPECT_TRUE(reveal.isEnabled());
  EXPECT_EQ(reveal.toolTip(), QStringLiteral("Show password (Ctrl+H)"));

  reveal.trigger();  // a click on the eye
  EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(reveal.toolTip(), QStringLiteral("Hide password (Ctrl+H)"));
  // Conceal() takes back only the reveal; the text the edit holds is untouched.
  reveal.Conceal();
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  EXPECT_SECRET_EQ(edit->text(), kPassword);
}

TEST(PasswordRevealTest, WithoutMaskingALineEditIsAsItAlwaysWas) {
  QWidget window;
  QLineEdit* edit = MakeEdit(&window, QRect(4, 4, 288, 21), 50);
  QLineEdit* plain = MakeEdit(&window, QRect(4, 30, 288, 21), 50);
  edit->setText(kPassword);
  plain->setText(kPassword);
  TPasswordReveal reveal(edit);
  // Switched on and off again, so that anything masking leaves behind, such as the eye taking room
  // from the text, shows up in the pictures compared below.
  reveal.SetMasking(true);
  reveal.SetMasking(false);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
  EXPECT_TRUE(edit->actions().isEmpty());
  EXPECT_FALSE(reveal.isEnabled());
  EXPECT_EQ(Drawn(edit), Drawn(plain));
}

TEST(PasswordRevealTest, TheEyeOfAStaticTextLiesInsideItAndTheTextKeepsClearOfIt) {
  TTexts t;
  t.masked->setText(kPassword);
  TPasswordReveal reveal(t.masked);
  // isVisible() is true only when the parents are shown as well.
  t.panel.show();
  // One reveal goes through the cases in turn, so each also checks the change from the one before.
  // Masking decides whether the eye is shown; dots and an enabled eye need a password as well.
  const struct {
    bool masking;
    bool holdsPassword;
    bool eyeShown;
    bool eyeEnabled;
    bool dots;
  } cases[] = {
      {true, true, true, true, true},
      {true, false, true, false, false},  // "-": no password to hide or reveal
      {false, true, false, false, false},
  };
  for (const auto& c : cases) {
    reveal.SetMasking(c.masking);
    reveal.SetHoldsPassword(c.holdsPassword);
    SCOPED_TRACE(testing::Message() << "masking " << c.masking << ", password " << c.holdsPassword);
    QToolButton* eye = EyeOf(t.masked);
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->isVisible(), c.eyeShown);
    EXPECT_EQ(eye->isEnabled(), c.eyeEnabled);
    EXPECT_EQ(t.masked->IsMasked(), c.dots);
    const int frame = t.masked->frameWidth();
    EXPECT_TRUE(t.masked->rect().adjusted(frame, frame, -frame, -frame).contains(eye->geometry()))
        << "the eye lies outside the frame";
    EXPECT_EQ(t.masked->ReservedRight(), c.eyeShown ? eye->width() : 0)
        << "the text runs under the eye, or loses room without one";
    // The frame stays whole around text and eye, as a plain text's.
    const QImage drawn = Drawn(t.masked);
    // The right-hand corners are looked at because the eye lies at that end.
    EXPECT_EQ(drawn.pixelColor(t.masked->width() - 1, 0), QColor(Qt::black));
    EXPECT_EQ(drawn.pixelColor(t.masked->width() - 1, t.masked->height() - 1), QColor(Qt::black));
    // Tab reaches the eye; a click on it leaves the focus where it was.
    EXPECT_EQ(eye->focusPolicy(), Qt::TabFocus);
  }
  // The last case left masking off. Switched on again it starts concealed, so the first click
  // reveals and the second hides.
  reveal.SetMasking(true);
  reveal.SetHoldsPassword(true);
  QTest::mouseClick(EyeOf(t.masked), Qt::LeftButton);
  EXPECT_FALSE(t.masked->IsMasked());
  QTest::mouseClick(EyeOf(t.masked), Qt::LeftButton);
  EXPECT_TRUE(t.masked->IsMasked());
}

TEST(PasswordRevealTest, CtrlHRevealsAndMasksAgainOnlyWhileMasking) {
  QWidget window;
  QLineEdit* edit = MakeEdit(&window, QRect(4, 4, 288, 21), 50);
  QLineEdit* other = MakeEdit(&window, QRect(4, 30, 288, 21), 50);
  TPasswordReveal reveal(edit);
  reveal.SetMasking(true);
  window.show();
  window.activateWindow();
  // Qt gives a window's shortcuts their keys only while it is active, so the key presses must wait
  // for that.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  other->setFocus();  // anywhere in the window
  QTest::keyClick(other, Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
  QTest::keyClick(other, Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);

  reveal.SetMasking(false);
  // With masking off the key changes neither the echo mode nor the checked state.
  QTest::keyClick(other, Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
  EXPECT_FALSE(reveal.isChecked());
}

}  // namespace
