// Adding, editing and removing accounts of the opened safe, sorting it, copying
// its secrets and opening its link, through the main window's own controls.

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include "app/QuillmarkU.h"
#include "dialogs/AccountDialog.h"
#include "state/StoredText.h"
#include "tests/accounts/AccountsTestSupport.h"
#include "tests/support/Secrets.h"
#include "widgets/ClickLabel.h"
#include "widgets/StringGrid.h"

namespace {

// The dates of these three accounts are neither today's nor Account()'s defaults, so an account
// that an edit dated anew can be told from one left alone.
const SAFEINFO kBank =
    Account("Bank", "ann", "pin-1", "https://bank.example/login", "card", 1, 2, 2020);
const SAFEINFO kMail = Account("Mail", "ann@mail.example", "mail-pw", "https://mail.example",
                               "two-step login", 3, 4, 2021);
const SAFEINFO kShop = Account("Shop", "ann.shop", "shop-pw", "www.shop.example", "", 5, 6, 2022);

// SafeFileLines(kFile) decrypts this file again, so the tests compare what is on disk and not what
// the window holds in memory.
const std::string kFile = "QMKAAAAA.DAT";  // the file of the first of WriteThreeSafes()

// The state of an opened safe without accounts. The grid still has two rows then, the heading and
// one blank row, so GridNames() gives a list holding one empty string and not an empty list. The
// details show dashes, and the link falls back to the maker's address.
void ExpectEmptySafeState() {
  const TfrmSafes& w = *frmSafes;
  EXPECT_EQ(w.strgrdOpenedSafe->RowCount(), 2);
  EXPECT_EQ(w.strgrdOpenedSafe->Cell(0, 1), QString());
  EXPECT_FALSE(w.btnEditAccount->isEnabled());
  EXPECT_FALSE(w.btnRemoveAccount->isEnabled());
  EXPECT_EQ(w.edtUserId->text(), QStringLiteral("-"));
  EXPECT_SECRET_EQ(w.edtPassword->text(), QStringLiteral("-"));
  EXPECT_EQ(w.lblFullUrl->text(), QString::fromLatin1(MakerWebAddress));
  EXPECT_TRUE(w.mNotes->toPlainText().startsWith(QStringLiteral("Thanks for using Quillmark!")));
}

// Row 1 is the first account, so row n shows AccountList[n - 1]. The handler takes no row, which
// is why the row is set before it is called.
void SelectAccountRow(int row) {
  frmSafes->strgrdOpenedSafe->SetRow(row);
  frmSafes->strgrdOpenedSafeClick();
}

// The breaks are "\n\r" in that order, and the tests compare the whole text, so a change to the
// message's breaks must be made here too.
QString RemoveQuestion(const QString& name) {
  return QStringLiteral("Remove information of account:\n\r\n\r") + name +
         QStringLiteral("\n\r\n\rAre you sure?");
}

}  // namespace

// Types every field with stray blanks and follows them to where they end up: the list in memory
// and the grid keep them, while the file and the details show the texts trimmed, except for the
// remarks.
TEST_F(TAccountsTest, AddingStoresTheAccountAsTypedAndWritesTheWholeSafe) {
  OpenFirstSafe({kBank});
  bool addMode = false;
  // The action is registered before the click that opens the dialog. What it sees is gathered in
  // addMode and judged once the dialog has closed.
  WhenShown(frmAddAccount, [&] {
    TfrmAddAccount& d = *frmAddAccount;
    addMode = d.windowTitle() == QStringLiteral("Add a new account to the safe") &&
              d.edtAccount->text().isEmpty() && d.edtPassw->text().isEmpty();
    TypeInto(d.edtAccount, QStringLiteral(" Mail "));
    TypeInto(d.edtUserid, QStringLiteral(" ann@mail.example"));
    TypeInto(d.edtPassw, QStringLiteral("mail-pw "));
    TypeInto(d.edtURL, QStringLiteral("  https://mail.example"));
    TypeInto(d.edtRemarks, QStringLiteral(" two-step login "));
    Click(d.btnAddAccount);
  });
  Click(frmSafes->btnAddAccount);
  ASSERT_TRUE(AllDialogActionsRanAndClosed());
  EXPECT_TRUE(addMode);
  EXPECT_TRUE(messages.empty());

  // Kept in memory exactly as typed, stored trimmed but for the remarks.
  ASSERT_EQ(AccountList.size(), 2u);
  EXPECT_TRUE((AccountList[1] == Today(Account(" Mail ", " ann@mail.example", "mail-pw ",
                                               "  https://mail.example", " two-step login "))));
  // kMail holds four of the typed texts already trimmed, so only the date and the remarks differ
  // in what the file should contain.
  SAFEINFO stored = Today(kMail);
  stored.Remarks = " two-step login ";
  EXPECT_SECRET_EQ(SafeFileLines(kFile), ExpectedSafeFileLines({kBank, stored}));

  EXPECT_EQ(GridNames(), QStringList({QStringLiteral("Bank"), QStringLiteral(" Mail ")}));
  // The new account is selected and shown.
  EXPECT_EQ(frmSafes->strgrdOpenedSafe->Row(), 2);
  // The details are compared with the trimmed account, although AccountList[1] still has the blank
  // before its user id.
  ExpectDetailsShow(stored);
  EXPECT_TRUE(frmSafes->btnEditAccount->isEnabled());
  EXPECT_TRUE(frmSafes->btnRemoveAccount->isEnabled());
}

// A new safe has no file until the add dialog first closes, confirmed or not.
TEST_F(TAccountsTest, TheFirstAddToANewSafeCreatesItsFileConfirmedOrNot) {
  struct TCase {
    int safeRow;
    const char* password;
    const char* file;
    bool confirm;
  };
  // Safes 2 and 3 have a password but no file yet, which the loop asserts before each add. One
  // takes the confirmed path and the other the path where the dialog is just closed.
  const TCase cases[] = {{2, "two", "QMKBBBBB.DAT", true}, {3, "three", "QMKCCCCC.DAT", false}};
  WriteThreeSafes();
  StartAndShow();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    OpenSafe(c.safeRow, QString::fromLatin1(c.password));
    ASSERT_FALSE(QFile::exists(Path(QString::fromLatin1(c.file))));
    if (c.confirm) {
      AnswerAccountDialog({QStringLiteral("Shop"),
                           QStringLiteral("ann.shop"),
                           QStringLiteral("shop-pw"),
                           QStringLiteral("www.shop.example"),
                           {}});
    } else {
      CloseAccountDialog();
    }
    Click(frmSafes->btnAddAccount);
    EXPECT_TRUE(AllDialogActionsRanAndClosed());
    if (c.confirm) {
      EXPECT_SECRET_EQ(SafeFileLines(c.file), ExpectedSafeFileLines({Today(kShop)}));
      EXPECT_EQ(GridNames(), QStringList({QStringLiteral("Shop")}));
      ExpectDetailsShow(Today(kShop));
    } else {
      // With no accounts the expected content is the version line alone: the file must exist and
      // be readable, not merely be absent.
      EXPECT_SECRET_EQ(SafeFileLines(c.file), ExpectedSafeFileLines({}));
      ExpectEmptySafeState();
    }
    // Back to the safe list, since OpenSafe() selects its next row there.
    Click(frmSafes->btnCloseSafe);
  }
  EXPECT_TRUE(messages.empty());
}

// Only the name is typed, so the other fields must come through from what the dialog was filled
// with. Row 2 is kMail, dated 3/4/2021 before the edit and today after it, while its two
// neighbours keep their dates.
TEST_F(TAccountsTest, EditingRenamesAtOnceAndDatesTheAccountToday) {
  OpenFirstSafe({kBank, kMail, kShop});
  SelectAccountRow(2);
  bool editMode = false;
  WhenShown(frmAddAccount, [&] {
    TfrmAddAccount& d = *frmAddAccount;
    editMode = d.windowTitle() == QStringLiteral("Edit account information") &&
               d.edtAccount->text() == QStringLiteral("Mail") &&
               d.edtURL->text() == QStringLiteral("https://mail.example");
    // TypeInto() clears the field first, so the new name replaces "Mail" instead of being added to
    // it.
    TypeInto(d.edtAccount, QStringLiteral("Webmail"));
    Click(d.btnAddAccount);
  });
  Click(frmSafes->btnEditAccount);
  ASSERT_TRUE(AllDialogActionsRanAndClosed());
  EXPECT_TRUE(editMode);

  SAFEINFO renamed = Today(kMail);
  renamed.Account = "Webmail";
  EXPECT_EQ(GridNames(), QStringList({QStringLiteral("Bank"), QStringLiteral("Webmail"),
                                      QStringLiteral("Shop")}));
  EXPECT_EQ(frmSafes->strgrdOpenedSafe->Row(), 2);
  ExpectDetailsShow(renamed);
  EXPECT_EQ(AccountList, SAFEINFOARRAY({kBank, renamed, kShop}));
  EXPECT_SECRET_EQ(SafeFileLines(kFile), ExpectedSafeFileLines({kBank, renamed, kShop}));

  // Closing the dialog without confirming still writes the safe as it stands.
  ASSERT_TRUE(QFile::remove(Path(QString::fromStdString(kFile))));
  CloseAccountDialog();
  Click(frmSafes->btnEditAccount);
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
  // The file was removed just before the dialog opened, so finding it complete here shows that the
  // unconfirmed close wrote it.
  EXPECT_SECRET_EQ(SafeFileLines(kFile), ExpectedSafeFileLines({kBank, renamed, kShop}));
  EXPECT_EQ(GridNames().at(1), QStringLiteral("Webmail"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(TAccountsTest, RemovingAsksThenRedrawsAndWritesWhatIsLeft) {
  // Both rows count from 1 as in the grid: row is the one selected before the removal and rowAfter
  // the one that must be selected afterwards.
  struct TCase {
    const char* what;
    SAFEINFOARRAY before;
    int row;
    TMsgAnswer answer;
    SAFEINFOARRAY after;
    int rowAfter;
  };
  // The selection keeps its row number while that row still exists: removing row 2 of three leaves
  // row 2, now Shop. Removing row 3 of three moves it up to row 2, and removing the only account
  // leaves row 1, the blank one.
  const TCase cases[] = {
      {"second of three", {kBank, kMail, kShop}, 2, TMsgAnswer::Yes, {kBank, kShop}, 2},
      {"last of three", {kBank, kMail, kShop}, 3, TMsgAnswer::Yes, {kBank, kMail}, 2},
      {"the only one", {kMail}, 1, TMsgAnswer::Yes, {}, 1},
      {"answered No", {kBank, kMail, kShop}, 2, TMsgAnswer::No, {kBank, kMail, kShop}, 2},
  };
  WriteThreeSafes();
  StartAndShow();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case writes the file anew before opening the safe, because the case before it may have
    // left fewer accounts in it.
    WriteSafeFile(kFile, c.before);
    const QByteArray bytesBefore = FileBytes(QString::fromStdString(kFile));
    OpenSafe(1, QStringLiteral("one"));
    SelectAccountRow(c.row);
    // Drops what earlier steps reported, so that the question is the one message counted below.
    // The answer has to be set before the click, as the question is asked during it.
    messages.clear();
    confirmAnswer = c.answer;
    Click(frmSafes->btnRemoveAccount);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, TMsgKind::Confirmation);
    EXPECT_EQ(messages[0].text,
              RemoveQuestion(QString::fromStdString(c.before[c.row - 1].Account)));
    EXPECT_EQ(AccountList, c.after);
    EXPECT_EQ(frmSafes->strgrdOpenedSafe->Row(), c.rowAfter);
    // The safe without accounts has a blank row, so there is no c.after entry to compare the
    // details with.
    if (c.after.empty()) {
      ExpectEmptySafeState();
    } else {
      QStringList names;
      for (const SAFEINFO& a : c.after) names << QString::fromStdString(a.Account);
      EXPECT_EQ(GridNames(), names);
      ExpectDetailsShow(c.after[c.rowAfter - 1]);
    }
    // After No the raw bytes of the container must be unchanged, which is stricter than comparing
    // its decrypted lines. After Yes the file must hold exactly what is left, down to the version
    // line alone.
    if (c.answer == TMsgAnswer::No) {
      EXPECT_EQ(FileBytes(QString::fromStdString(kFile)), bytesBefore);
    } else {
      EXPECT_SECRET_EQ(SafeFileLines(kFile), ExpectedSafeFileLines(c.after));
    }
    Click(frmSafes->btnCloseSafe);
  }
}

// An older safe file keeps the blanks of its columns: the question names the
// account trimmed, and the safe is then stored in the current format.
TEST_F(TAccountsTest, RemovingFromAnOlderSafeAsksWithTheTrimmedName) {
  WriteThreeSafes();
  // The older layout has no version line and no separators: name in 40 columns, user id in 20,
  // password in 15, then eight digits for the date and the remarks up to the line's end.
  // "04052006" is read as day 4, month 5, year 2006, as the last check expects, and the URL comes
  // out empty.
  EncryptToFile(PadRight("Old bank", 40) + PadRight("ann", 20) + PadRight("pin", 15) + "01022003" +
                    "paper\r\n" + PadRight("Old mail", 40) + PadRight("ann2", 20) +
                    PadRight("pw", 15) + "04052006" + "\r\n",
                kFile, ContainerPassphrase());
  StartAndShow();
  OpenSafe(1, QStringLiteral("one"));
  ASSERT_EQ(AccountList.size(), 2u);
  // No row is selected by hand: opening the safe leaves the first account selected, and that is
  // the one asked about.
  Click(frmSafes->btnRemoveAccount);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, RemoveQuestion(QStringLiteral("Old bank")));
  EXPECT_SECRET_EQ(SafeFileLines(kFile),
                   ExpectedSafeFileLines({Account("Old mail", "ann2", "pw", "", "", 4, 5, 2006)}));
}

TEST_F(TAccountsTest, SortingReordersTheOpenedSafeAtOnceAndWritesNothing) {
  const SAFEINFO beta = Account("beta", "b", "pw-b", "https://b.example", "");
  const SAFEINFO alpha = Account("Alpha", "a", "pw-a", "https://a.example", "");
  const SAFEINFO gamma = Account("gamma", "g", "pw-g", "", "");
  WriteThreeSafes();
  WriteSafeFile(kFile, {beta, alpha, gamma});
  const QByteArray bytes = FileBytes(QString::fromStdString(kFile));
  StartAndShow();
  OpenSafe(1, QStringLiteral("one"));
  // With the box unticked the accounts come in file order, which is deliberately not the sorted
  // one.
  ASSERT_EQ(GridNames(), QStringList({"beta", "Alpha", "gamma"}));

  QTest::mouseClick(frmSafes->chkbxSorted, Qt::LeftButton);
  ASSERT_TRUE(frmSafes->chkbxSorted->isChecked());
  EXPECT_EQ(GridNames(), QStringList({"Alpha", "beta", "gamma"}));
  // The selection stays with the row number, not with the account: row 1 showed beta before the
  // sort and shows Alpha after it, so the details have to be drawn again.
  EXPECT_EQ(frmSafes->strgrdOpenedSafe->Row(), 1);
  ExpectDetailsShow(alpha);

  // gamma is last in both orders, so row 3 must show the same account before and after the box is
  // unticked.
  SelectAccountRow(3);
  QTest::mouseClick(frmSafes->chkbxSorted, Qt::LeftButton);
  EXPECT_EQ(GridNames(), QStringList({"beta", "Alpha", "gamma"}));
  EXPECT_EQ(frmSafes->strgrdOpenedSafe->Row(), 3);
  ExpectDetailsShow(gamma);
  // Neither the sorting nor the return to file order may touch the file, so its bytes are compared
  // with those taken before the program started.
  EXPECT_EQ(FileBytes(QString::fromStdString(kFile)), bytes);
  EXPECT_TRUE(messages.empty());
}

TEST_F(TAccountsTest, AnAccountAddedWhileSortedGoesLastUntilTheSafeIsReadAgain) {
  WriteThreeSafes();
  WriteSafeFile(kFile, {Account("beta", "b", "pw", "", ""), Account("Alpha", "a", "pw", "", ""),
                        Account("gamma", "g", "pw", "", "")});
  // The setting has to be on disk before the program starts, as the box takes its state from it
  // then.
  WriteSettings("[Settings]\r\nSortSafe=1\r\n");
  StartAndShow();
  ASSERT_TRUE(frmSafes->chkbxSorted->isChecked());
  OpenSafe(1, QStringLiteral("one"));
  ASSERT_EQ(GridNames(), QStringList({"Alpha", "beta", "gamma"}));
  AnswerAccountDialog({QStringLiteral("Delta"), QStringLiteral("d"), QStringLiteral("pw"), {}, {}});
  Click(frmSafes->btnAddAccount);
  EXPECT_EQ(GridNames(), QStringList({"Alpha", "beta", "gamma", "Delta"}));
  // The safe is written in the order shown.
  const std::vector<std::string> lines = SafeFileLines(kFile);
  // Five lines are the version line and four accounts, so lines[1] is the first account and
  // lines[4] the last. Six characters cover a name of five letters and the "~" that ends it.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1].substr(0, 6), "Alpha~");
  EXPECT_EQ(lines[4].substr(0, 6), "Delta~");

  Click(frmSafes->btnCloseSafe);
  OpenSafe(1, QStringLiteral("one"));
  // The order ignores case: by byte values "Delta" would come before "beta", as capitals sort
  // before small letters. Reading the safe again is what moves the new account from the end to its
  // place.
  EXPECT_EQ(GridNames(), QStringList({"Alpha", "beta", "Delta", "gamma"}));
}

// While the safe list shows (at start-up too, shown or not yet), the box only
// changes its state: no safe file is read, not even one that would fail.
TEST_F(TAccountsTest, TheSortBoxReadsNothingWhileTheSafeListShows) {
  WriteThreeSafes();
  WriteSafeFile(kFile, {kBank, kMail});
  WriteSettings("[Settings]\r\nSortSafe=1\r\n");
  // The first pass checks the program before its window is shown, the second with the safe list in
  // sight.
  for (const bool show : {false, true}) {
    SCOPED_TRACE(show ? "shown" : "not yet shown");
    if (show) {
      StartAndShow();
    } else {
      StartProgram();
    }
    EXPECT_TRUE(frmSafes->chkbxSorted->isChecked());
    EXPECT_TRUE(AccountList.empty());
    // Off and on again gives the box a change in each direction and leaves it ticked, as the
    // setting had it.
    frmSafes->chkbxSorted->setChecked(false);
    frmSafes->chkbxSorted->setChecked(true);
    EXPECT_TRUE(AccountList.empty());
    EXPECT_EQ(frmSafes->strgrdOpenedSafe->Cell(0, 1), QString());
    // The next pass starts the program anew, so this window has to go first. The window of the
    // second pass stays for the steps after the loop.
    if (!show) delete frmSafes;
  }

  OpenSafe(1, QStringLiteral("one"));
  Click(frmSafes->btnCloseSafe);
  // These bytes cannot be read as a safe, so an attempt to read the file would fail. The checks
  // below look for its traces: accounts in memory, names in the grid, a protected file, a message
  // or changed bytes.
  const QByteArray noise(64, '\x5a');
  WriteBytes(QString::fromStdString(kFile), noise);
  // The box lies on the covered panel: only the program changes it now.
  frmSafes->chkbxSorted->setChecked(false);
  // Close safe wiped the accounts, and the box reads none back.
  EXPECT_TRUE(AccountList.empty());
  EXPECT_EQ(GridNames(), QStringList({QString()}));
  EXPECT_FALSE(IsSafeFileProtected(kFile));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(FileBytes(QString::fromStdString(kFile)), noise);
}

TEST_F(TAccountsTest, CopyButtonsPutWhatTheDetailsShowOnTheClipboardAsASecret) {
  struct TCase {
    int safeRow;
    const char* password;
    QString userId;
    QString secret;
  };
  WriteThreeSafes();
  // The second safe gets a file and the first has none, so one run covers both the dashes and a
  // real account.
  WriteSafeFile("QMKBBBBB.DAT", {kBank});
  const TCase cases[] = {
      {1, "one", QStringLiteral("-"), QStringLiteral("-")},  // no file: the empty-safe state
      {2, "two", QStringLiteral("ann"), QStringLiteral("pin-1")},
  };
  StartAndShow();
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.safeRow);
    OpenSafe(c.safeRow, QString::fromLatin1(c.password));
    const std::pair<QToolButton*, QString> copies[] = {{frmSafes->btnCopyUserId, c.userId},
                                                       {frmSafes->btnCopyPassword, c.secret}};
    for (const auto& [button, expected] : copies) {
      // A known text goes in before each click, so a button that copies nothing cannot pass on
      // what the previous one left there.
      clipboard->setText(QStringLiteral("before"));
      Click(button);
      // Fetched again after every click, because the pointer that QClipboard hands out may become
      // invalid when the clipboard changes.
      const QMimeData* data = clipboard->mimeData();
      ASSERT_NE(data, nullptr);
      EXPECT_SECRET_EQ(data->text(), expected) << "the clipboard does not hold the shown text";
      // KDE's clipboard manager looks for this type and keeps content marked "secret" out of its
      // history. The user id must carry the mark as well as the password.
      EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    }
    Click(frmSafes->btnCloseSafe);
  }
}

// The link opens the whole URL, and only web and mail addresses.
// The URL as the link shows it: whole when it is short and fits, else a beginning of at
// most 45 characters and "....", all of it inside the panel.
static void ExpectShortenedUrl(const TfrmSafes& w, const QString& url) {
  const QString shown = w.lblURL->text();
  if (shown == url) {
    EXPECT_LE(url.size(), 45);
  } else {
    ASSERT_TRUE(shown.endsWith(QStringLiteral("....")));
    // Without the four dots, what is left must be a plain beginning of the URL. With 45 characters
    // at most, the label shows no more than 49.
    const QString start = shown.chopped(4);
    EXPECT_LE(start.size(), 45);
    EXPECT_TRUE(url.startsWith(start));
  }
  EXPECT_LE(w.lblURL->geometry().right(), w.pnlOpenedSafe->width());
}

TEST_F(TAccountsTest, ALongUrlIsCutToFitItsLabelWithItsDotsInSight) {
  // Both URLs are longer than 45 characters (76 and 68), so both must be cut. Sixty wide letters
  // reach the panel's edge before the limit of 45, and sixty narrow ones do not.
  const std::string wide(60, 'W');
  WriteThreeSafes();
  WriteSafeFile(kFile, {Account("Wide", "u", "p", "https://" + wide + ".example", ""),
                        Account("Thin", "u", "p", "https://" + std::string(60, 'i'), "")});
  StartAndShow();
  OpenSafe(1, QStringLiteral("one"));
  TfrmSafes& w = *frmSafes;
  SelectAccountRow(1);
  ExpectShortenedUrl(w, QString::fromStdString("https://" + wide + ".example"));
  EXPECT_LT(w.lblURL->text().size(), 49) << "a wide URL is cut below 45 characters";
  SelectAccountRow(2);
  EXPECT_EQ(w.lblURL->text().size(), 49) << "a narrow one keeps its 45";
  ExpectShortenedUrl(w, QString::fromStdString("https://" + std::string(60, 'i')));
}

TEST_F(TAccountsTest, TheLinkOpensTheFullWebOrMailAddressAndNothingElse) {
  struct TCase {
    const char* url;
    const char* opens;  // nullptr: nothing is opened
  };
  const TCase cases[] = {
      {"https://accounts.example/a/rather/long/path/to/the/login?from=quillmark",
       "https://accounts.example/a/rather/long/path/to/the/login?from=quillmark"},
      {"www.shop.example", "http://www.shop.example"},
      {"mailto:ann@mail.example", "mailto:ann@mail.example"},
      {"", nullptr},
      {"/usr/bin/xterm", nullptr},
      {"file:///etc/passwd", nullptr},
      {"C:\\Windows\\System32\\cmd.exe", nullptr},
      {"xterm -e sh", nullptr},
      {"javascript:alert(1)", nullptr},
  };
  SAFEINFOARRAY accounts;
  for (const TCase& c : cases) {
    // Each case becomes one account in the same order, "Site 1" for the first, so case i is found
    // in row i + 1.
    accounts.push_back(Account("Site " + std::to_string(accounts.size() + 1), "u", "p", c.url, ""));
  }
  OpenFirstSafe(accounts);
  TfrmSafes& w = *frmSafes;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const TCase& c = cases[i];
    SCOPED_TRACE(c.url);
    SelectAccountRow(static_cast<int>(i) + 1);
    const QString url = QString::fromLatin1(c.url);
    ExpectShortenedUrl(w, url);
    openedUrls.clear();
    // The link is used twice, by a mouse click and by calling its handler, so an address that may
    // be opened is recorded two times.
    QTest::mouseClick(w.lblURL, Qt::LeftButton);
    w.lblURLClick();
    if (c.opens == nullptr) {
      EXPECT_TRUE(openedUrls.empty());
    } else {
      ASSERT_EQ(openedUrls.size(), 2u);
      for (const QUrl& url : openedUrls) EXPECT_EQ(url, QUrl(QString::fromLatin1(c.opens)));
    }
  }

  // In the empty-safe state the link is the maker's web address.
  Click(w.btnCloseSafe);
  // The second safe has no file, so it opens without accounts.
  OpenSafe(2, QStringLiteral("two"));
  openedUrls.clear();
  QTest::mouseClick(w.lblURL, Qt::LeftButton);
  // One entry this time, as the handler is not called directly here.
  ASSERT_EQ(openedUrls.size(), 1u);
  EXPECT_EQ(openedUrls[0], QUrl(QString::fromLatin1(MakerWebAddress)));
}

TEST_F(TAccountsTest, StayOnTopChangesFromTheOpenedSafeAndTheWindowStaysShown) {
  WriteThreeSafes();
  StartAndShow();
  OpenSafe(1, QStringLiteral("one"));
  ASSERT_TRUE(frmSafes->chkbxOnTop->isChecked());
  // The box starts ticked, so the first click clears it and the second ticks it again.
  for (const bool onTop : {false, true}) {
    QTest::mouseClick(frmSafes->chkbxOnTop, Qt::LeftButton);
    EXPECT_EQ(frmSafes->chkbxOnTop->isChecked(), onTop);
    EXPECT_EQ(frmSafes->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    // Qt hides a window when its flags are set through setWindowFlags(), so it has to be shown
    // again after the change, with the opened safe still in front.
    EXPECT_TRUE(frmSafes->isVisible());
    EXPECT_TRUE(frmSafes->strgrdOpenedSafe->isVisible());
  }
}
