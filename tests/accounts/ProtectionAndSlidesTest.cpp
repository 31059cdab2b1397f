// A safe file that could not be read keeps its bytes whatever the user clicks,
// and no account command starts while the safe list slides.

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <map>

#include "app/QuillmarkU.h"
#include "dialogs/AccountDialog.h"
#include "platform/AnsiText.h"
#include "report/ReportWindow.h"
#include "tests/accounts/AccountsTestSupport.h"
#include "tests/support/Secrets.h"
#include "widgets/StringGrid.h"

namespace {

// Counts the showings of a window and closes it again at once, so that a
// modal window shown where none should be cannot hold the test up.
class TShowWatch : public QObject {
 public:
  explicit TShowWatch(QWidget* window) : window_(window) { window->installEventFilter(this); }
  ~TShowWatch() override { window_->removeEventFilter(this); }
  int shown = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show) {
      ++shown;
      QTimer::singleShot(0, window_, [w = window_] { w->close(); });
    }
    return false;
  }

 private:
  QWidget* window_;
};

QByteArray Noise(int count) {
  QByteArray bytes;
  unsigned value = 12345u;
  for (int i = 0; i < count; ++i) {
    value = value * 1103515245u + 12345u;
    bytes.append(static_cast<char>(value >> 24));
  }
  return bytes;
}

}  // namespace

TEST_F(TAccountsTest, AnUnreadableSafeFileKeepsItsBytesWhateverTheUserClicks) {
  struct TCase {
    const char* what;
    int row;
    const char* password;
    const char* file;
    std::size_t accountsRead;
  };
  const TCase cases[] = {
      {"wrong header", 1, "one", "QMKAAAAA.DAT", 0},
      {"damaged line", 2, "two", "QMKBBBBB.DAT", 1},
  };
  WriteSafesFile("QMKSAFES.DAT", {MakeSafe("Bank", "Ann", "QMKAAAAA.DAT", "ONE"),
                                  MakeSafe("Shops", "Bob", "QMKBBBBB.DAT", "TWO")});
  WriteBytes(QStringLiteral("QMKAAAAA.DAT"), Noise(32 + 64));
  EncryptToFile("     140\r\nGood~id~pw~~01~02~2024~~\r\nBad~id~\r\n", "QMKBBBBB.DAT",
                ContainerPassphrase());
  std::map<std::string, QByteArray> bytes;
  for (const TCase& c : cases) bytes[c.file] = FileBytes(QString::fromLatin1(c.file));

  StartAndShow();
  TfrmSafes& w = *frmSafes;
  TShowWatch accountDialog(frmAddAccount);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    OpenSafe(c.row, QString::fromLatin1(c.password));
    ASSERT_EQ(messages.size(), 1u) << "opening did not tell of the unreadable file";
    ASSERT_TRUE(IsSafeFileProtected(c.file));
    ASSERT_EQ(AccountList.size(), c.accountsRead);
    messages.clear();

    // Reading the file again in another order neither tells again nor lifts the protection.
    for (int i = 0; i < 2; ++i) QTest::mouseClick(w.chkbxSorted, Qt::LeftButton);
    EXPECT_EQ(AccountList.size(), c.accountsRead);
    Click(w.btnAddAccount);
    // Edit and remove by their buttons where there is an account, else by their handlers.
    if (w.btnEditAccount->isEnabled()) {
      Click(w.btnEditAccount);
      Click(w.btnRemoveAccount);
    } else {
      w.btnEditAccountClick();
      w.btnRemoveAccountClick();
    }
    Click(w.btnCopyUserId);
    Click(w.btnCopyPassword);
    WhenShown(frmReport, [] { Click(frmReport->btnCloseReport); });
    Click(w.btnReport);
    EXPECT_TRUE(AllDialogActionsRanAndClosed());

    EXPECT_EQ(accountDialog.shown, 0);
    ASSERT_EQ(messages.size(), 3u);  // add, edit, remove; no question before a refusal
    for (const TShownMessage& message : messages) {
      EXPECT_EQ(message.kind, TMsgKind::Error);
      EXPECT_TRUE(message.text.startsWith(AnsiToQString(SafeFileProtectionReason(c.file))))
          << message.text.toStdString();
    }
    EXPECT_EQ(AccountList.size(), c.accountsRead);
    EXPECT_TRUE(IsSafeFileProtected(c.file));
    Click(w.btnCloseSafe);
    messages.clear();
  }
  w.close();
  for (const TCase& c : cases) {
    EXPECT_EQ(FileBytes(QString::fromLatin1(c.file)), bytes[c.file]) << c.what;
  }
}

// Input is dropped while a slide runs: a click on an account command, which
// would act on the accounts of the safe shown before, starts nothing.
TEST_F(TAccountsTest, AccountCommandsStartNothingWhileTheSafeListSlides) {
  WriteThreeSafes();
  const SAFEINFO bank = Account("Bank", "ann", "pin-1", "", "");
  WriteSafeFile("QMKAAAAA.DAT", {bank, Account("Mail", "bob", "pw", "", "")});
  const QByteArray bytes = FileBytes(QStringLiteral("QMKAAAAA.DAT"));
  StartAndShow();
  TfrmSafes& w = *frmSafes;
  OpenSafe(1, QStringLiteral("one"));
  Click(w.btnCloseSafe);
  // Close safe wiped the accounts; the commands that need none stay enabled underneath,
  // enabled again as the next opening begins.
  ASSERT_TRUE(w.btnAddAccount->isEnabledTo(w.pnlOpenedSafe));
  ASSERT_TRUE(w.btnCopyPassword->isEnabledTo(w.pnlOpenedSafe));

  TShowWatch accountDialog(frmAddAccount);
  TShowWatch report(frmReport);
  int slidesSeen = 0;
  bool clickedThisSlide = false;
  QTimer poke;
  poke.setInterval(0);
  QObject::connect(&poke, &QTimer::timeout, [&] {
    if (!SlideRunning()) {
      clickedThisSlide = false;
      return;
    }
    if (clickedThisSlide) return;
    clickedThisSlide = true;
    ++slidesSeen;
    for (QToolButton* button : {w.btnAddAccount, w.btnEditAccount, w.btnRemoveAccount, w.btnReport,
                                w.btnCopyUserId, w.btnCopyPassword}) {
      QTest::mouseClick(button, Qt::LeftButton);
    }
    QTest::mouseClick(w.chkbxSorted, Qt::LeftButton);
  });
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  poke.start();
  OpenSafe(2, QStringLiteral("two"));  // the opening slide
  clickedThisSlide = false;
  Click(w.btnCloseSafe);  // and the closing one
  poke.stop();

  EXPECT_EQ(slidesSeen, 2);
  EXPECT_EQ(accountDialog.shown, 0);
  EXPECT_EQ(report.shown, 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(w.chkbxSorted->isChecked());
  EXPECT_SECRET_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
  EXPECT_EQ(FileBytes(QStringLiteral("QMKAAAAA.DAT")), bytes);
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("QMKBBBBB.DAT"))));
}
