// The account dialog's password generator, driven through the program's own windows: the
// Generate button fills the password field, the popup's choices shape the next passwords
// and are kept in the settings file. Failures never print a password.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>

#include "app/QuillmarkU.h"
#include "dialogs/AccountChecks.h"
#include "dialogs/AccountDialog.h"
#include "dialogs/GeneratorPanel.h"
#include "platform/AnsiText.h"
#include "tests/accounts/AccountsTestSupport.h"
#include "tests/support/Secrets.h"

namespace {

const std::string kFile = "QMKAAAAA.DAT";  // the file of the first of WriteThreeSafes()

// Compares one byte of each character, so it is meant for passwords of plain ASCII.
bool HoldsAny(const QString& password, const char* characters) {
  return std::any_of(password.begin(), password.end(), [&](QChar c) {
    return QByteArray(characters).contains(static_cast<char>(c.unicode()));
  });
}

// A printable ASCII character, codes 33 to 126, that is no letter or digit. The space, 32, is left
// out.
bool IsSymbol(QChar c) {
  return c.unicode() > 32 && c.unicode() < 127 && !c.isLetterOrNumber();
}

QStringList GeneratorLines(const QByteArray& settings) {
  QStringList lines;
  for (const QByteArray& line : settings.split('\n')) {
    // trimmed() also drops the carriage return that a CRLF file leaves after the split at the line
    // feed.
    const QString text = QString::fromLatin1(line).trimmed();
    if (text.startsWith(QStringLiteral("Generator"))) lines << text;
  }
  return lines;
}

class TPasswordGeneratorTest : public TAccountsTest {
 protected:
  // The safe starts empty, so the first account a test adds is AccountList[0].
  void StartWithASafeOpen() { OpenFirstSafe({}); }
  // Adds an account named name through the dialog, after action has run in it.
  void AddAccount(const QString& name, const std::function<void(TfrmAddAccount&)>& action) {
    // This prepares the action, and the click on btnAddAccount in the main window sets it off. The
    // dialog's button of the same name then stores the account.
    WhenShown(frmAddAccount, [name, action] {
      TfrmAddAccount& d = *frmAddAccount;
      TypeInto(d.edtAccount, name);
      action(d);
      // A click elsewhere, or Esc, closes the popup before the dialog takes clicks again.
      if (d.pnlGenerator->isVisible()) QTest::keyClick(d.pnlGenerator, Qt::Key_Escape);
      Click(d.btnAddAccount);
    });
    Click(frmSafes->btnAddAccount);
    // In a helper an ASSERT leaves just the helper; the test that called it goes on to its own
    // checks.
    ASSERT_TRUE(AllDialogActionsRanAndClosed());
  }
};

TEST_F(TPasswordGeneratorTest, GenerateFillsThePasswordFieldAndTheAccountIsStoredWithIt) {
  StartWithASafeOpen();
  QString generated;
  bool panelShown = false;
  bool panelBelowButton = false;
  QString strength;
  AddAccount(QStringLiteral("Forum"), [&](TfrmAddAccount& d) {
    Click(d.btnGenerate);
    generated = d.edtPassw->text();
    panelShown = d.pnlGenerator->isVisible();
    // geometry() of a popup is in screen coordinates, so the top of the button is mapped to them
    // before the two are compared.
    panelBelowButton =
        d.pnlGenerator->geometry().top() >= d.btnGenerate->mapToGlobal(QPoint(0, 0)).y();
    strength = d.pnlGenerator->lblStrength->text();
  });
  EXPECT_TRUE(panelShown);
  EXPECT_TRUE(panelBelowButton);
  // 130 bits over 20 characters is 6.5 bits for each, which means an alphabet of about 90
  // characters.
  EXPECT_EQ(strength, QStringLiteral("Strength: 130 bits"));
  EXPECT_EQ(generated.size(), 20);
  // The password goes in the third place, after the name and an empty user id. An empty result
  // means that no field was refused.
  const TAccountFields fields{QStringLiteral("Forum"), {}, generated, {}, {}};
  EXPECT_FALSE(FirstAccountFieldError(fields).has_value()) << "the dialog's own checks refuse it";
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(AccountList.size(), 1u);
  EXPECT_SECRET_EQ(AnsiToQString(AccountList[0].Password), generated) << "not the generated one";
  // Reads the file back and compares it with the list in memory, so the account was saved and not
  // just added.
  const SAFEINFOARRAY stored = ReadAccounts(kFile);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0], AccountList[0]);
}

TEST_F(TPasswordGeneratorTest, ThePopupsChoicesShapeThePasswordAndAreKeptInTheSettings) {
  StartWithASafeOpen();
  QString first;
  QString changed;
  QString again;
  QString strength;
  bool lastClassLocked = false;
  AddAccount(QStringLiteral("Router"), [&](TfrmAddAccount& d) {
    Click(d.btnGenerate);
    first = d.edtPassw->text();
    TGeneratorPanel& panel = *d.pnlGenerator;
    // No button is pressed between these choices and the reading of changed, so the choices
    // themselves must refill the field.
    panel.spnLength->setValue(12);
    Click(panel.chkbxLower);
    Click(panel.chkbxSymbols);
    Click(panel.chkbxUpper);  // digits are left, and cannot be cleared while alone
    Click(panel.chkbxLookAlikes);
    // With the other classes cleared, the digits box must be ticked and disabled, or the alphabet
    // could become empty.
    lastClassLocked = !panel.chkbxDigits->isEnabled() && panel.chkbxDigits->isChecked();
    changed = d.edtPassw->text();
    strength = panel.lblStrength->text();
    Click(panel.btnNewPassword);
    again = d.edtPassw->text();
  });
  EXPECT_EQ(first.size(), 20);
  // Twelve of 2-9: 12 * log2(8) = 36 bits.
  EXPECT_EQ(strength, QStringLiteral("Strength: 36 bits"));
  EXPECT_TRUE(lastClassLocked);
  for (const QString& password : {changed, again}) {
    EXPECT_EQ(password.size(), 12);
    // The test hands EXPECT_TRUE a plain yes or no; comparing the texts with EXPECT_EQ would print
    // the password on failure.
    EXPECT_TRUE(std::all_of(password.begin(), password.end(), [](QChar c) {
      return c >= QLatin1Char('2') && c <= QLatin1Char('9');
    })) << "only digits without the look-alikes 0 and 1";
  }
  // Two draws of 36 bits are equal once in 2^36.
  EXPECT_FALSE(changed == again) << "New password drew the same password";
  ASSERT_EQ(AccountList.size(), 1u);
  // The password drawn last, the one in the field when the dialog was confirmed, is the one
  // stored.
  EXPECT_SECRET_EQ(AnsiToQString(AccountList[0].Password), again);

  // The settings file is read after the window has closed.
  frmSafes->close();
  EXPECT_EQ(GeneratorLines(FileBytes(QStringLiteral("Quillmrk.ini"))),
            QStringList({QStringLiteral("GeneratorLength=12"),
                         QStringLiteral("GeneratorClasses=20")}));  // 4 digits + 16 look-alikes
}

TEST_F(TPasswordGeneratorTest, TheLastChoicesComeFromTheSettingsFile) {
  // The classes are a sum of flags: 10 is 2 + 8. Both values differ from the defaults, so the
  // popup cannot show them by chance.
  WriteSettings("[Settings]\nGeneratorLength=30\nGeneratorClasses=10\n");  // upper, symbols
  StartWithASafeOpen();
  QString generated;
  bool shown = false;
  AddAccount(QStringLiteral("Shop"), [&](TfrmAddAccount& d) {
    Click(d.btnGenerate);
    generated = d.edtPassw->text();
    const TGeneratorPanel& panel = *d.pnlGenerator;
    shown = panel.spnLength->value() == 30 && !panel.chkbxLower->isChecked() &&
            panel.chkbxUpper->isChecked() && !panel.chkbxDigits->isChecked() &&
            panel.chkbxSymbols->isChecked() && !panel.chkbxLookAlikes->isChecked();
  });
  EXPECT_TRUE(shown) << "the popup does not show the choices read";
  EXPECT_EQ(generated.size(), 30);
  EXPECT_TRUE(std::all_of(generated.begin(), generated.end(), [](QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || IsSymbol(c);
  }));
  // Thirty capitals would pass the check above, so at least one symbol is asked for as well.
  EXPECT_TRUE(std::any_of(generated.begin(), generated.end(), IsSymbol));
  // These two symbols must stay out even with the look-alikes box unticked.
  EXPECT_FALSE(HoldsAny(generated, "~|"));
}

// Letters typed into the popup join the alphabet as a class of their own.
TEST_F(TPasswordGeneratorTest, AddedLettersAreDrawnAndStoredInWindows1252) {
  StartWithASafeOpen();
  QString generated;
  AddAccount(QStringLiteral("Post"), [&](TfrmAddAccount& d) {
    Click(d.btnGenerate);
    TGeneratorPanel& panel = *d.pnlGenerator;
    panel.spnLength->setValue(8);
    // Clearing three classes leaves the ten digits, so the added letter is easy to tell apart.
    Click(panel.chkbxLower);
    Click(panel.chkbxUpper);
    Click(panel.chkbxSymbols);
    panel.edtAddedLetters->setFocus();
    // The letter travels as the text of the event and not as a key code; a line edit inserts that
    // text.
    QTest::sendKeyEvent(QTest::Click, panel.edtAddedLetters, Qt::Key_unknown,
                        QString::fromUtf16(u"\u00df"), Qt::NoModifier);
    generated = d.edtPassw->text();
  });
  EXPECT_EQ(generated.size(), 8);
  // Drawn evenly from ten digits and one letter, eight characters would lack the letter in about
  // 47 of 100 runs. Finding it here relies on each class giving at least one character.
  EXPECT_TRUE(generated.contains(QChar(0x00df)));
  ASSERT_EQ(AccountList.size(), 1u);
  // Windows-1252 stores the letter as the single byte DF. In UTF-8 it would be C3 9F, and this
  // search would find nothing.
  EXPECT_TRUE(AccountList[0].Password.find('\xdf') != std::string::npos) << "not in Windows-1252";
}

}  // namespace
