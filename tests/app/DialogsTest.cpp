// The password and safe dialogs: their checks as pure functions, and their windows.

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include "app/QuillmarkU.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/SafeDialog.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/RuleCases.h"
#include "tests/support/Secrets.h"
#include "widgets/StringGrid.h"

// SafePasswordMatches treats its two sides differently. The typed text is upper-cased and compared
// as Windows-1252 bytes but not trimmed, while the stored bytes lose the blanks that pad them. So
// "secret" matches a blank-padded "SECRET", but "secret " does not match "SECRET". An empty typed
// text matches a stored password that is empty or all blanks.
TEST(SafePassword, TypedTextIsUpperCasedAndTheStoredOneTrimmed) {
  struct TCase {
    QString typed;
    std::string stored;
    bool matches;
  };
  // Letters outside a to z keep their case: typed "été" becomes the bytes E9 54 E9, which differ
  // from the stored C9 54 C9 but equal the stored text of the row after it. A check mark has no
  // byte in Windows-1252; it must not fall back to a question mark, or it would open a safe whose
  // password is "?".
  const TCase cases[] = {
      {QStringLiteral("secret"), "SECRET         ", true},
      {QStringLiteral("SeCrEt"), "SECRET", true},
      {QStringLiteral(" secret"), "SECRET", false},
      {QStringLiteral("secret "), "SECRET", false},
      {QString(), "               ", true},
      {QString(), "", true},
      {QString(), "X", false},
      {QStringLiteral("\u00e9t\u00e9"), "\xc9T\xc9", false},  // only 'a' to 'z' change case
      {QStringLiteral("\u00e9T\u00e9"), "\xe9T\xe9", true},
      {QStringLiteral("\u2713"), "?", false},  // no Windows-1252 character: never a match
      {QStringLiteral("secret"), "SECRETS", false},
  };
  int row = 0;
  for (const TCase& c : cases) {
    ++row;  // failures name the row, never the password typed
    EXPECT_EQ(SafePasswordMatches(c.typed, c.stored), c.matches) << "row " << row;
  }
}

// FirstSafeFieldError reports only the first failure, so the rows with two faults fix the order: a
// missing first password, then differing passwords, then the name, and only then the owner or
// blanks at the password's ends. For example, name "a|b" with password "pw " gives the message
// about the name, while the same name with "pw" and "PX" gives the one about differing passwords.
TEST(SafeFields, ChecksRunInTheirOrderWithTheirMessages) {
  const QString required = QStringLiteral("A password is required for each new safe!");
  const QString differ = QStringLiteral("Passwords should be the same, retype passwords!");
  const QString edgeBlank = QStringLiteral("The password may not start or end with a blank!");
  struct TCase {
    TSafeFields fields;
    std::optional<QString> error;
  };
  // A valid pair for the rows about the name or the owner: a missing or differing password is
  // reported earlier and would hide the error expected there.
  const QString pw = QStringLiteral("pw");
  // The passwords are compared after upper-casing a to z alone, so "straße" equals "STRAßE" but
  // "é" and "É" differ. Three blanks count as a password with blank ends, not as a missing one. In
  // "abcdefghijklmn x" the blank is character 15 and the x character 16; once cut to 15 the text
  // ends in a blank, which is why it is refused.
  const TCase cases[] = {
      {{QString(), QString(), pw, pw}, std::nullopt},
      {{QStringLiteral("a|b"), QStringLiteral("\t"), QString(), pw}, required},
      {{QStringLiteral("a|b"), QString(), QStringLiteral("pw"), QStringLiteral("PX")}, differ},
      {{QString(), QString(), QStringLiteral("abc"), QStringLiteral("ABC")}, std::nullopt},
      {{QString(), QString(), QStringLiteral("stra\u00dfe"), QStringLiteral("STRA\u00dfE")},
       std::nullopt},
      {{QString(), QString(), QStringLiteral("\u00e9"), QStringLiteral("\u00c9")}, differ},
      {{QString(), QString(), QStringLiteral("   "), QStringLiteral("   ")}, edgeBlank},
      {{QString(), QString(), QStringLiteral(" pw"), QStringLiteral(" pw")}, edgeBlank},
      {{QString(), QString(), QStringLiteral("p w"), QStringLiteral("P W")}, std::nullopt},
      // The dialog's field takes 15 characters; of a longer text only those are kept.
      {{QString(), QString(), QStringLiteral("abcdefghijklmn x"),
        QStringLiteral("abcdefghijklmn x")},
       edgeBlank},
      {{QStringLiteral("a|b"), QString(), QStringLiteral("pw "), QStringLiteral("pw ")},
       QStringLiteral("The safe name may not contain the character '|'!")},
      {{QStringLiteral("a|b"), QStringLiteral("x\ty"), pw, pw},
       QStringLiteral("The safe name may not contain the character '|'!")},
      {{QStringLiteral("a\tb"), QStringLiteral("x|y"), pw, pw},
       QStringLiteral(
           "The safe name may not contain tabs, line breaks or other control characters!")},
      {{QStringLiteral("caf\u00e9 \u2713"), QString(), pw, pw},
       QStringLiteral("The safe name may not contain the character '\u2713', which cannot be "
                      "stored!")},
      {{QStringLiteral("ok \u20ac"), QStringLiteral("x|y"), pw, pw},
       QStringLiteral("The safe owner may not contain the character '|'!")},
      {{QString(), QStringLiteral("line\nbreak"), pw, pw},
       QStringLiteral(
           "The safe owner may not contain tabs, line breaks or other control characters!")},
      {{QString(), QStringLiteral("\U0001F600"), pw, pw},
       QStringLiteral(
           "The safe owner may not contain the character '\U0001F600', which cannot be stored!")},
      {{QStringLiteral("evil\u202etxt"), QString(), pw, pw},
       QStringLiteral("The safe name may not contain the character 'U+202E', which cannot be "
                      "stored!")},
      {{QString(), QStringLiteral("del\u007f"), pw, pw},
       QStringLiteral(
           "The safe owner may not contain tabs, line breaks or other control characters!")},
      {{QString(), QString(), QStringLiteral("p|w"), QStringLiteral("P|W")},
       QStringLiteral("The password may not contain the character '|'!")},
      {{QString(), QString(), QStringLiteral("p\rw"), QStringLiteral("P\rW")},
       QStringLiteral(
           "The password may not contain tabs, line breaks or other control characters!")},
      {{QString(), QString(), QStringLiteral("p\u0416"), QStringLiteral("P\u0416")},
       QStringLiteral("The password may not contain characters that cannot be stored!")},
  };
  for (const TCase& c : cases) {
    // The trace holds the name and the owner and leaves the passwords out, so rows with neither
    // show up as "/" alone.
    SCOPED_TRACE(c.fields.SafeName.toStdString() + "/" + c.fields.SafeOwner.toStdString());
    EXPECT_EQ(FirstSafeFieldError(c.fields), c.error);
  }
}

TEST_F(TAppTest, ThePasswordDialogHasItsLayout) {
  StartProgram();
  TfrmPasswordVerify& d = *frmPasswordVerify;
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Verify safe password"));
  // The outer size less the window's frame: 281 - 8 takes off two side borders of 4 and gives 273,
  // and 150 - 27 takes off the caption of 23 and the bottom border of 4 and gives 123.
  EXPECT_EQ(d.size(), QSize(281 - 8, 150 - 27));
  EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  const std::pair<QWidget*, QRect> places[] = {
      {d.lbl1, {5, 8, 261, 15}},
      {d.lblSafe2Check, {5, 23, 261, 14}},
      {d.edtSafePassword, {93, 39, 82, 24}},
      {d.lblWrongPassword, {25, 66, 221, 13}},
      {d.btnVerify, {32, 89, 94, 26}},
      {d.btnCancel, {146, 89, 94, 26}},
  };
  for (const auto& [control, place] : places) EXPECT_EQ(control->geometry(), place);
  EXPECT_EQ(d.lbl1->text(), QStringLiteral("Password for safe:"));
  EXPECT_EQ(d.btnVerify->text(), QStringLiteral("Verify"));
  EXPECT_EQ(d.btnCancel->text(), QStringLiteral("Cancel"));
  EXPECT_TRUE(d.btnVerify->isDefault());
  EXPECT_FALSE(d.btnVerify->icon().isNull());
  EXPECT_FALSE(d.btnCancel->icon().isNull());
  EXPECT_EQ(d.edtSafePassword->maxLength(), 15);
  EXPECT_EQ(d.edtSafePassword->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(d.lblSafe2Check->font().bold());
  EXPECT_EQ(d.lblSafe2Check->font().pixelSize(), 11);
  EXPECT_EQ(d.lblWrongPassword->font().pixelSize(), 9);
  EXPECT_EQ(d.lblWrongPassword->palette().color(QPalette::WindowText), QColor(Qt::red));
  const std::vector<QWidget*> tabs = {d.edtSafePassword, d.btnVerify, d.btnCancel};
  EXPECT_EQ(TabChain(d.edtSafePassword, &d), tabs);
}

TEST_F(TAppTest, ThePasswordFieldTakesFifteenCharactersAndStartsEmptyEachTime) {
  WriteThreeSafes();
  StartAndShow();
  frmSafes->strgrdSafes->SetRow(3);
  // Two showings of the same dialog object: the first leaves a refused password behind, the second
  // must start as if it had never been shown.
  for (int showing = 0; showing < 2; ++showing) {
    // The action is set up before exec(), which blocks until the dialog closes; nothing placed
    // after exec() could type into it.
    WhenShown(frmPasswordVerify, [showing] {
      TfrmPasswordVerify& d = *frmPasswordVerify;
      EXPECT_SECRET_EQ(d.edtSafePassword->text(), QString());
      EXPECT_EQ(d.lblWrongPassword->text(), QString());
      EXPECT_EQ(d.lblSafe2Check->text(), QStringLiteral("Work"));
      EXPECT_EQ(d.focusWidget(), d.edtSafePassword);
      QTest::keyClicks(d.edtSafePassword, QStringLiteral("abcdefghijklmnopqrst"));
      EXPECT_SECRET_EQ(d.edtSafePassword->text(), QStringLiteral("abcdefghijklmno"));
      // Verify is pressed in the first round alone, with a wrong password. What that attempt
      // leaves in the field or in the message label is what the checks above look for in the
      // second round.
      if (showing == 0) QTest::mouseClick(d.btnVerify, Qt::LeftButton);
      d.close();
    });
    // PasswordVerified is shared state through which the dialog reports its outcome, so it is
    // cleared before each showing.
    PasswordVerified = false;
    frmPasswordVerify->exec();
    EXPECT_FALSE(PasswordVerified);
  }
}

// The typings that quillmark-cli is tested with too (tests/cli): the field keeps the first
// 15 characters typed, and those decide.
TEST_F(TAppTest, ThePasswordDialogOpensASafeByTheFirstFifteenCharactersTyped) {
  WriteSafesFile("QMKSAFES.DAT", {MakeSafe("Long", "Ann", "QMKAAAAA.DAT", kLongSafePassword)});
  StartAndShow();
  frmSafes->strgrdSafes->SetRow(1);
  int row = 0;
  for (const TSafePasswordCase& c : kSafePasswordCases) {
    ++row;
    SCOPED_TRACE("row " + std::to_string(row));
    WhenShown(frmPasswordVerify, [&c] {
      TfrmPasswordVerify& d = *frmPasswordVerify;
      QTest::keyClicks(d.edtSafePassword, QString::fromLatin1(c.typed));
      QTest::mouseClick(d.btnVerify, Qt::LeftButton);
      // A dialog still open here, as after a refused password, must be rejected, or exec() would
      // not return.
      if (d.isVisible()) d.reject();
    });
    // Without this reset, a row that opens the safe would leave true behind for a following row
    // that must be refused.
    PasswordVerified = false;
    frmPasswordVerify->exec();
    EXPECT_EQ(PasswordVerified, c.opens);
  }
  // Rows that expect a refusal would also pass if their dialog had never appeared; this check
  // rules that out.
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
}

TEST_F(TAppTest, TheSafeDialogHasItsLayout) {
  StartProgram();
  TfrmAddSafe& d = *frmAddSafe;
  EXPECT_EQ(d.size(), QSize(317 - 8, 149 - 27));
  EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  struct TPlace {
    QWidget* control;
    QRect place;
  };
  // The four labels end at the same x of 106, for example 49 + 57 and 18 + 88, which is four
  // pixels before the fields that start at 110.
  const TPlace places[] = {
      {d.Label1, {49, 16, 57, 13}},        {d.Label2, {46, 41, 60, 13}},
      {d.Label3, {54, 65, 52, 13}},        {d.Label4, {18, 89, 88, 13}},
      {d.edtSafename, {110, 15, 179, 21}}, {d.edtSafeOwner, {110, 39, 179, 21}},
      {d.edtPassw1, {110, 63, 89, 21}},    {d.edtPassw2, {110, 87, 89, 21}},
      {d.btnAddSafe, {207, 69, 86, 33}},
  };
  for (const TPlace& p : places) ExpectAtDesignPlace(p.control, p.place);
  EXPECT_EQ(d.Label1->text(), QStringLiteral("Safe name :"));
  EXPECT_EQ(d.Label2->text(), QStringLiteral("Safe owner :"));
  EXPECT_EQ(d.Label3->text(), QStringLiteral("Password :"));
  EXPECT_EQ(d.Label4->text(), QStringLiteral("Retype password :"));
  EXPECT_TRUE(d.Label1->alignment().testFlag(Qt::AlignRight));
  EXPECT_EQ(d.edtSafename->maxLength(), 40);
  EXPECT_EQ(d.edtSafeOwner->maxLength(), 20);
  EXPECT_EQ(d.edtPassw1->maxLength(), 15);
  EXPECT_EQ(d.edtPassw2->maxLength(), 15);
  EXPECT_EQ(d.edtPassw1->echoMode(), QLineEdit::Password);
  EXPECT_EQ(d.edtPassw2->echoMode(), QLineEdit::Password);
  EXPECT_EQ(d.edtSafename->echoMode(), QLineEdit::Normal);
  EXPECT_FALSE(d.btnAddSafe->icon().isNull());
  const std::vector<QWidget*> tabs = {d.edtSafename, d.edtSafeOwner, d.edtPassw1, d.edtPassw2,
                                      d.btnAddSafe};
  EXPECT_EQ(TabChain(d.edtSafename, &d), tabs);
}

// A refused text keeps the dialog open with everything as typed; the corrected
// text is stored with the name's case kept and the password upper-cased.
TEST_F(TAppTest, TheSafeDialogRefusesReservedCharactersAndStoresTheCorrectedSafe) {
  StartAndShow();
  bool stayedOpen = false;
  WhenShown(frmAddSafe, [&] {
    TfrmAddSafe& d = *frmAddSafe;
    d.edtSafename->setText(QStringLiteral("Home|Work"));
    d.edtSafeOwner->setText(QStringLiteral("Me"));
    // The pair differs in the case of its ASCII letters alone, with the same small ä in both, so
    // it passes the comparison and the name is the one fault.
    d.edtPassw1->setText(QStringLiteral("p\u00e4ss"));
    d.edtPassw2->setText(QStringLiteral("P\u00e4SS"));
    QTest::mouseClick(d.btnAddSafe, Qt::LeftButton);
    // Read while the dialog is still up, because the corrected second click closes it. SafeList
    // must still be empty: a refusal stores nothing.
    stayedOpen = d.isVisible() && d.edtSafename->text() == QStringLiteral("Home|Work") &&
                 d.edtPassw2->text() == QStringLiteral("P\u00e4SS") && SafeList.empty();
    // Only the name is put right; the rest is stored from what the first attempt left in the
    // fields. Blanks at the name's ends are allowed, unlike at the password's, and are stored.
    d.edtSafename->setText(QStringLiteral(" Home & Work "));
    QTest::mouseClick(d.btnAddSafe, Qt::LeftButton);
  });
  QTest::mouseClick(frmSafes->btnCreateNewSafe, Qt::LeftButton);
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, TMsgKind::Error);
  EXPECT_EQ(messages[0].text, QStringLiteral("The safe name may not contain the character '|'!"));
  ASSERT_EQ(SafeList.size(), 1u);
  EXPECT_EQ(SafeList[0].SafeName.str(), " Home & Work ");
  EXPECT_EQ(SafeList[0].SafeOwner.str(), "Me");
  // The letters p, s and s are raised, while ä stays the Windows-1252 byte E4.
  EXPECT_SECRET_EQ(SafeList[0].SafePassword.str(), "P\xe4SS");
}

TEST_F(TAppTest, TheSafeDialogsTwoChecksComeFirst) {
  StartAndShow();
  WhenShown(frmAddSafe, [] {
    TfrmAddSafe& d = *frmAddSafe;
    d.edtSafename->setText(QStringLiteral("a|b"));
    // The name is already wrong here, but both password fields are empty, so the missing password
    // is reported. The next click has "one" against "two" and reports the difference, with the
    // name still unmentioned.
    QTest::mouseClick(d.btnAddSafe, Qt::LeftButton);
    d.edtPassw1->setText(QStringLiteral("one"));
    d.edtPassw2->setText(QStringLiteral("two"));
    QTest::mouseClick(d.btnAddSafe, Qt::LeftButton);
    d.close();
  });
  QTest::mouseClick(frmSafes->btnCreateNewSafe, Qt::LeftButton);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, QStringLiteral("A password is required for each new safe!"));
  EXPECT_EQ(messages[1].text, QStringLiteral("Passwords should be the same, retype passwords!"));
  EXPECT_TRUE(SafeList.empty());
}

// The rows that quillmark-cli create is tested with too (tests/cli).
TEST_F(TAppTest, TheSafeDialogStoresEachTypedPasswordInTheDirectorysForm) {
  StartAndShow();
  int row = 0;
  for (const TStoredSafePasswordCase& c : kStoredSafePasswordCases) {
    SCOPED_TRACE("row " + std::to_string(++row));
    const std::size_t before = SafeList.size();
    bool refused = false;
    WhenShown(frmAddSafe, [&] {
      TfrmAddSafe& d = *frmAddSafe;
      d.edtSafename->setText(QStringLiteral("Safe %1").arg(row));
      d.edtPassw1->setText(QString::fromUtf16(c.typed));
      d.edtPassw2->setText(QString::fromUtf16(c.typed));
      QTest::mouseClick(d.btnAddSafe, Qt::LeftButton);
      // Must be read before close(): a dialog still visible after the click has refused the text.
      refused = d.isVisible();
      d.close();
    });
    QTest::mouseClick(frmSafes->btnCreateNewSafe, Qt::LeftButton);
    // A null stored form marks a row that the dialog must refuse.
    EXPECT_EQ(refused, c.stored == nullptr);
    if (c.stored == nullptr) {
      EXPECT_EQ(SafeList.size(), before);
      continue;
    }
    ASSERT_EQ(SafeList.size(), before + 1);
    EXPECT_SECRET_EQ(SafeList.back().SafePassword.str(), c.stored) << "the stored form differs";
  }
}
