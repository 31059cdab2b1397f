// The keyboard of the main window, pressed as the user presses it: each shortcut of the
// opened safe where it works and where it does not, Enter and a double click on the lists,
// and Tab through every control in reading order.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <functional>
#include <utility>
#include <vector>

#include "app/QuillmarkU.h"
#include "dialogs/AccountDialog.h"
#include "dialogs/PasswordDialog.h"
#include "report/ReportWindow.h"
#include "tests/accounts/AccountsTestSupport.h"
#include "tests/support/Secrets.h"
#include "widgets/ClickLabel.h"
#include "widgets/PasswordReveal.h"
#include "widgets/StringGrid.h"

namespace {

const std::string kFile = "QMKAAAAA.DAT";  // the file of the first of WriteThreeSafes()

// While the list is neither filtered nor sorted, row 1 is Bank and row 2 is Mail. Apart from its
// remarks, Mail has "mail" in each field, ignoring case, and Bank has it in none, so a search for
// "mail" can leave Mail alone.
const SAFEINFOARRAY kAccounts = {
    Account("Bank", "ann", "pin-1", "https://bank.example", "card"),
    Account("Mail", "ann@mail.example", "mail-pw", "https://mail.example", "two-step"),
};
// Indexes here start at 0 and grid rows at 1, so kAccounts[1] is row 2 of the grid.
const SAFEINFO& kSelected = kAccounts[1];  // every case selects Mail

// Where the focus is when the key is pressed.
enum class TFocus { List, Search, SearchWithSelection, Remarks, SortBox };

// What the key must do, and nothing else.
enum class TEffect {
  CopiesUserId,
  CopiesPassword,
  CopiesSearchText,
  OpensUrl,
  ShowsAddDialog,
  ShowsEditDialog,
  AsksToRemove,
  ShowsReport,
  ClosesSafe,
  EditsSearchText,
  Nothing,
};

// keys is just the text for the failure trace; key and modifiers are what is sent.
struct TKeyCase {
  const char* keys;
  TFocus focus;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  TEffect effect;
};

constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kNone = Qt::NoModifier;

// A key stands in several rows where the focus may change its meaning: Ctrl+C copies the password
// from the list, the marked text from a search with a selection, and nothing from the sort box.
// The cases run in this order on the same windows, so each one starts from what the one before it
// left.
const TKeyCase kKeyMap[] = {
    {"Ctrl+B", TFocus::List, Qt::Key_B, kCtrl, TEffect::CopiesUserId},
    {"Ctrl+B", TFocus::Search, Qt::Key_B, kCtrl, TEffect::CopiesUserId},
    {"Ctrl+C", TFocus::List, Qt::Key_C, kCtrl, TEffect::CopiesPassword},
    {"Ctrl+C", TFocus::Search, Qt::Key_C, kCtrl, TEffect::CopiesPassword},
    {"Ctrl+C", TFocus::SearchWithSelection, Qt::Key_C, kCtrl, TEffect::CopiesSearchText},
    {"Ctrl+C", TFocus::SortBox, Qt::Key_C, kCtrl, TEffect::Nothing},
    {"Ctrl+U", TFocus::List, Qt::Key_U, kCtrl, TEffect::OpensUrl},
    {"Ctrl+U", TFocus::Search, Qt::Key_U, kCtrl, TEffect::OpensUrl},
    {"Ctrl+N", TFocus::List, Qt::Key_N, kCtrl, TEffect::ShowsAddDialog},
    {"Ctrl+N", TFocus::Remarks, Qt::Key_N, kCtrl, TEffect::ShowsAddDialog},
    {"Ctrl+E", TFocus::List, Qt::Key_E, kCtrl, TEffect::ShowsEditDialog},
    {"Ctrl+E", TFocus::Search, Qt::Key_E, kCtrl, TEffect::ShowsEditDialog},
    {"Enter", TFocus::List, Qt::Key_Return, kNone, TEffect::ShowsEditDialog},
    {"Enter (keypad)", TFocus::List, Qt::Key_Enter, Qt::KeypadModifier, TEffect::ShowsEditDialog},
    {"Delete", TFocus::List, Qt::Key_Delete, kNone, TEffect::AsksToRemove},
    {"Delete", TFocus::Search, Qt::Key_Delete, kNone, TEffect::EditsSearchText},
    {"Ctrl+P", TFocus::List, Qt::Key_P, kCtrl, TEffect::ShowsReport},
    {"Ctrl+P", TFocus::SortBox, Qt::Key_P, kCtrl, TEffect::ShowsReport},
    {"Ctrl+L", TFocus::List, Qt::Key_L, kCtrl, TEffect::ClosesSafe},
    {"Ctrl+L", TFocus::Search, Qt::Key_L, kCtrl, TEffect::ClosesSafe},
};

// Notes what a dialog shows each time it shows (its caption unless told), and closes it as
// its close box would.
class TDialogWatch : public QObject {
 public:
  // Keeps a plain pointer, so the dialog must outlive the watch. Without a note the caption is
  // recorded.
  explicit TDialogWatch(QDialog* dialog, std::function<QString()> note = {})
      : dialog_(dialog), note_(std::move(note)) {
    dialog->installEventFilter(this);
  }
  // The test makes a new watch on the same dialog for each key, so the old filter has to go with
  // its watch.
  ~TDialogWatch() override { dialog_->removeEventFilter(this); }

  // The captions of the times it showed since the last call.
  QStringList Shown() { return std::exchange(shown_, {}); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == dialog_ && event->type() == QEvent::Show) {
      // Once the dialog has shown what it shows.
      QTimer::singleShot(0, dialog_, [this] {
        // Runs from the timer with this watch captured, while the timer is tied to the dialog. The
        // watch must therefore still exist when the event loop gets here.
        shown_ << (note_ ? note_() : dialog_->windowTitle());
        // Ends the dialog without accepting it, which also ends exec() if the dialog was started
        // that way, so that the key press can return.
        dialog_->reject();
      });
    }
    // False passes the event on, so the dialog still handles its own Show.
    return false;
  }

 private:
  QDialog* dialog_;
  std::function<QString()> note_;
  QStringList shown_;
};

class TKeyboardTest : public TAccountsTest {
 protected:
  void SetUp() override {
    TAccountsTest::SetUp();
    // The list of safes stays in front after this; a test that needs the opened safe calls
    // OpenAndFocus().
    StartWithFirstSafe(kAccounts);
  }

  // Opens the first safe, selects Mail and puts the focus where the case says.
  void OpenAndFocus(TFocus focus) {
    // Prepares the selection and the search text. The widget that gets the key comes from
    // FocusWidget(), which the test hands to PressKey().
    TfrmSafes& w = *frmSafes;
    // The list of safes shows while no safe is open: at the start, and after a Ctrl+L case.
    // Otherwise the safe is still open from the case before and is used as it is.
    if (!w.pnlSafes->isHidden()) OpenSafe(1, QStringLiteral("one"));
    // A search left by the case before would still narrow the list, and row 2 would not be Mail.
    w.edtSearch->clear();
    w.strgrdOpenedSafe->SetRow(2);
    w.strgrdOpenedSafeClick();
    if (focus == TFocus::Search || focus == TFocus::SearchWithSelection) {
      // "mail" narrows the list to Mail, selected.
      QTest::keyClicks(w.edtSearch, QStringLiteral("mail"));
      // With nothing marked, Ctrl+C has no search text to take and must copy the password instead.
      if (focus == TFocus::Search) w.edtSearch->deselect();
      if (focus == TFocus::SearchWithSelection) w.edtSearch->selectAll();
      // The cursor after "ma", so that Delete has something to take.
      if (focus == TFocus::Search) w.edtSearch->setCursorPosition(2);
    }
  }

  QWidget* FocusWidget(TFocus focus) const {
    TfrmSafes& w = *frmSafes;
    switch (focus) {
      case TFocus::List:
        return w.strgrdOpenedSafe;
      case TFocus::Search:
      case TFocus::SearchWithSelection:
        return w.edtSearch;
      case TFocus::Remarks:
        return w.mNotes;
      case TFocus::SortBox:
        return w.chkbxSorted;
    }
    // The switch returns a widget for each of the five values, so this is reached just by a value
    // outside the enum. Callers use the result without a null check.
    return nullptr;
  }
};

TEST_F(TKeyboardTest, EachKeyOfTheOpenedSafeDoesItsCommandWhereItWorks) {
  for (const TKeyCase& c : kKeyMap) {
    SCOPED_TRACE(testing::Message() << c.keys << " with the focus on "
                                    << FocusWidget(c.focus)->metaObject()->className());
    OpenAndFocus(c.focus);
    TfrmSafes& w = *frmSafes;
    // A marker: if the clipboard still holds "before" after the key, nothing was copied.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Both lists gather over the whole test, so they are emptied here to count what this one key
    // does.
    messages.clear();
    openedUrls.clear();
    // Delete asks and is refused, so Mail is still there for the cases that follow and for the
    // check of the file at the end of the loop.
    confirmAnswer = TMsgAnswer::No;
    // The note adds the account field to the caption. Editing must give "Edit account information:
    // Mail", and adding must end after the colon because its field is empty.
    TDialogWatch accountDialog(frmAddAccount, [] {
      return frmAddAccount->windowTitle() + QStringLiteral(": ") +
             frmAddAccount->edtAccount->text();
    });
    TDialogWatch report(frmReport);

    PressKey(FocusWidget(c.focus), c.key, c.modifiers);
    // Lets the zero timers of the watches run, so that both Shown() lists are complete before they
    // are read.
    QCoreApplication::processEvents();

    const QString clipboard = QGuiApplication::clipboard()->text();
    const auto expect = [&](TEffect effect) { return c.effect == effect; };
    if (expect(TEffect::CopiesUserId)) {
      EXPECT_SECRET_EQ(clipboard, QString::fromStdString(kSelected.UserId));
    } else if (expect(TEffect::CopiesPassword)) {
      EXPECT_SECRET_EQ(clipboard, QString::fromStdString(kSelected.Password))
          << "the clipboard does not hold Mail's password";
    } else if (expect(TEffect::CopiesSearchText)) {
      EXPECT_SECRET_EQ(clipboard, QStringLiteral("mail"));
    } else {
      // Each effect that is not a copy must leave the marker in place.
      EXPECT_SECRET_EQ(clipboard, QStringLiteral("before"));
    }
    if (expect(TEffect::OpensUrl)) {
      // An ASSERT leaves the whole test, with the cases still to come, because openedUrls[0] below
      // needs an entry.
      ASSERT_EQ(openedUrls.size(), 1u);
      EXPECT_EQ(openedUrls[0], QUrl(QString::fromStdString(kSelected.URL)));
    } else {
      EXPECT_TRUE(openedUrls.empty());
    }
    const auto shownIf = [&](TEffect effect, const char* caption) {
      return expect(effect) ? QStringList({QString::fromLatin1(caption)}) : QStringList();
    };
    // At most one of the two lists is filled, so their sum is one caption or none. A dialog shown
    // twice, or the wrong one, fails here.
    EXPECT_EQ(accountDialog.Shown(),
              shownIf(TEffect::ShowsAddDialog, "Add a new account to the safe: ") +
                  shownIf(TEffect::ShowsEditDialog, "Edit account information: Mail"));
    EXPECT_EQ(report.Shown().size(), expect(TEffect::ShowsReport) ? 1 : 0);
    if (expect(TEffect::AsksToRemove)) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Mail")));
    } else {
      EXPECT_TRUE(messages.empty());
    }
    // The list of safes comes back for Ctrl+L and for no other key; the next OpenAndFocus() opens
    // the safe again.
    EXPECT_EQ(w.pnlSafes->isVisible(), expect(TEffect::ClosesSafe));
    if (expect(TEffect::EditsSearchText)) {
      // The cursor stood after "ma" in "mail", so Delete takes the "i" and leaves "mal".
      EXPECT_EQ(w.edtSearch->text(), QStringLiteral("mal"));
    } else if (c.focus == TFocus::Search || c.focus == TFocus::SearchWithSelection) {
      // Closing the safe leaves the search text unchecked; with the other keys it must stay
      // "mail".
      EXPECT_TRUE(expect(TEffect::ClosesSafe) || w.edtSearch->text() == QStringLiteral("mail"));
    }
    // The dialogs are rejected and the removal is refused, so no key may change the stored
    // accounts.
    EXPECT_TRUE(ReadAccounts(kFile) == kAccounts);
  }
}

TEST_F(TKeyboardTest, EnterOrADoubleClickOnASafeAsksItsPasswordAsOpenSafeDoes) {
  TfrmSafes& w = *frmSafes;
  // Takes a row counted from 1, while the model counts from 0: row 2 is index 1. visualRect()
  // answers in viewport coordinates, which is why the clicks go to viewport().
  const auto rowCentre = [&](int row) {
    return w.strgrdSafes->visualRect(w.strgrdSafes->model()->index(row - 1, 0)).center();
  };
  for (const bool doubleClick : {false, true}) {
    SCOPED_TRACE(doubleClick ? "double click" : "Enter");
    w.strgrdSafes->SetRow(2);
    bool asked = false;
    WhenShown(frmPasswordVerify, [&] {
      asked = true;
      // Leaves the safe closed, so the second round finds the list as the first did.
      frmPasswordVerify->reject();
    });
    if (doubleClick) {
      ActivateMainWindow();
      // A real double click arrives as a click and then a double click, so both are sent to the
      // same point.
      QTest::mouseClick(w.strgrdSafes->viewport(), Qt::LeftButton, {}, rowCentre(2));
      QTest::mouseDClick(w.strgrdSafes->viewport(), Qt::LeftButton, {}, rowCentre(2));
    } else {
      PressKey(w.strgrdSafes, Qt::Key_Return);
    }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(w.pnlSafes->isVisible()) << "opened without its password";
  }
  // With its password, the safe opens.
  WhenShown(frmPasswordVerify, [] {
    // Row 2 is still selected from the loop, and "two" is the password of that safe.
    TypeInto(frmPasswordVerify->edtSafePassword, QStringLiteral("two"));
    Click(frmPasswordVerify->btnVerify);
  });
  PressKey(w.strgrdSafes, Qt::Key_Return);
  EXPECT_FALSE(w.pnlSafes->isVisible());
  EXPECT_EQ(w.lblSelectedSafe->text().trimmed(), QStringLiteral("Shops"));
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
}

TEST_F(TKeyboardTest, ADoubleClickOnAnAccountEditsIt) {
  OpenAndFocus(TFocus::List);
  TfrmSafes& w = *frmSafes;
  QString shown;
  WhenShown(frmAddAccount, [&] {
    shown = frmAddAccount->edtAccount->text();
    frmAddAccount->reject();
  });
  ActivateMainWindow();
  // OpenAndFocus() left Mail selected, so the double click goes to the other row. Getting "Bank"
  // proves that the clicked account is edited and not the one selected before.
  const QModelIndex bank = w.strgrdOpenedSafe->model()->index(0, 0);
  const QPoint centre = w.strgrdOpenedSafe->visualRect(bank).center();
  QTest::mouseClick(w.strgrdOpenedSafe->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(w.strgrdOpenedSafe->viewport(), Qt::LeftButton, {}, centre);
  EXPECT_EQ(shown, QStringLiteral("Bank"));
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
}

// Tab visits every control once in reading order and comes round again; Shift+Tab goes
// back the same way. The covered panel is never visited.
TEST_F(TKeyboardTest, TabAndShiftTabReachEveryControlInReadingOrder) {
  TfrmSafes& w = *frmSafes;
  // Returns steps + 1 widgets: the one focused at the start and the one after each key.
  const auto walk = [](QWidget* first, std::size_t steps, bool forward) {
    ActivateMainWindow();
    first->setFocus(Qt::OtherFocusReason);
    // Records what really has the focus, not first, so a control that refuses the focus shows up
    // as a difference.
    std::vector<QWidget*> visited = {QApplication::focusWidget()};
    for (std::size_t i = 0; i < steps; ++i) {
      // Each key goes to the control that has the focus by then. Qt treats Tab with Shift as a
      // step backwards.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                      forward ? Qt::NoModifier : Qt::ShiftModifier);
      visited.push_back(QApplication::focusWidget());
    }
    return visited;
  };
  // The first control stands again at the end: nine entries are eight controls and eight key
  // presses, the last of which comes round. The reversed list thus begins at the same control too.
  const std::vector<QWidget*> safes = {w.strgrdSafes, w.btnOpenSafe,   w.btnCreateNewSafe,
                                       w.btnEditSafe, w.btnRemoveSafe, w.Label5,
                                       w.lblSite,     w.lblVersion,    w.strgrdSafes};
  EXPECT_EQ(walk(w.strgrdSafes, safes.size() - 1, true), safes);
  EXPECT_EQ(walk(w.strgrdSafes, safes.size() - 1, false),
            std::vector<QWidget*>(safes.rbegin(), safes.rend()));

  OpenAndFocus(TFocus::List);
  // Fourteen controls and the first again. The remarks field is among them, so Tab has to move on
  // from it and not be typed into it.
  const std::vector<QWidget*> opened = {
      w.edtSearch,       w.strgrdOpenedSafe, w.btnCopyUserId,    w.actShowPassword->EyeButton(),
      w.btnCopyPassword, w.lblURL,           w.mNotes,           w.btnCloseSafe,
      w.btnAddAccount,   w.btnEditAccount,   w.btnRemoveAccount, w.chkbxOnTop,
      w.chkbxSorted,     w.btnReport,        w.edtSearch};
  EXPECT_EQ(walk(w.edtSearch, opened.size() - 1, true), opened);
  EXPECT_EQ(walk(w.edtSearch, opened.size() - 1, false),
            std::vector<QWidget*>(opened.rbegin(), opened.rend()));
}

// A button reached with Tab is pressed with Space or Enter.
TEST_F(TKeyboardTest, SpaceOrEnterPressesTheFocusedButton) {
  TfrmSafes& w = *frmSafes;
  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
    SCOPED_TRACE(key == Qt::Key_Space ? "Space" : "Enter");
    bool shown = false;
    // Set before the key is pressed, once for each round, as the dialog appears in answer to the
    // press.
    WhenShown(frmAddSafe, [&] {
      shown = true;
      frmAddSafe->reject();
    });
    PressKey(w.btnCreateNewSafe, key);
    EXPECT_TRUE(shown);
  }
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
}

}  // namespace
