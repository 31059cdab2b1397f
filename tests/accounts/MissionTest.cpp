// The report of the opened safe, and the whole of the account work in one run:
// open a safe, add, edit, remove, copy, sort, report and print to PDF.

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest/QTest>

#include "app/QuillmarkU.h"
#include "dialogs/AccountDialog.h"
#include "report/ReportWindow.h"
#include "tests/accounts/AccountsTestSupport.h"
#include "tests/support/Secrets.h"
#include "widgets/ClickLabel.h"
#include "widgets/StringGrid.h"

namespace {

// The text of a PDF file as pdftotext (poppler-utils) reads it; empty when it cannot.
QString PdfText(const QString& pdf) {
  // "-" as the output file makes pdftotext write to standard output, and -layout keeps a label and
  // its value together on one line, which the searches for "Password.: ..." rely on.
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  // A program that cannot start, runs longer than 30 seconds or ends with an error gives an empty
  // text, which the caller tests for before it searches.
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

TEST_F(TAccountsTest, TheReportShowsTheOpenedSafeMaskedAsTheSettingSays) {
  WriteThreeSafes();
  // Gives the second safe two accounts. Mail has neither URL nor remarks, so the report also meets
  // empty fields.
  WriteSafeFile("QMKBBBBB.DAT", {Account("Bank", "ann", "pin-1", "https://bank.example", "card"),
                                 Account("Mail", "ann@mail.example", "mail-pw", "", "")});
  // Has to be in place before StartAndShow(), as the program starts with it.
  WriteSettings("[Settings]\r\nPrintPassword=0\r\n");
  StartAndShow();
  OpenSafe(2, QStringLiteral("two"));
  QString title;
  QStringList lines;
  // The caption and text are taken while the report is open, then its own button closes it.
  WhenShown(frmReport, [&] {
    title = frmReport->windowTitle();
    lines = frmReport->reReport->toPlainText().split(QLatin1Char('\n'));
    Click(frmReport->btnCloseReport);
  });
  Click(frmSafes->btnReport);
  // Had the action not run, title and lines would be empty and the checks below would say little,
  // so the test stops here.
  ASSERT_TRUE(AllDialogActionsRanAndClosed());
  EXPECT_FALSE(frmReport->isVisible());
  EXPECT_EQ(title, QStringLiteral("Content of safe 'Shops'"));
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("Content of Quillmark safe 'Shops' from Bob"));
  EXPECT_TRUE(lines.contains(QStringLiteral("Account : Bank")));
  EXPECT_TRUE(lines.contains(QStringLiteral("  URL......: https://bank.example")));
  EXPECT_TRUE(lines.contains(QStringLiteral("  Remarks..: card")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Account : Mail")));
  EXPECT_TRUE(lines.contains(QStringLiteral("  Userid...: ann@mail.example")));
  // Both passwords appear as eight asterisks, though "pin-1" has five characters and "mail-pw"
  // seven, so the report does not give away their length.
  EXPECT_EQ(lines.count(QStringLiteral("  Password.: ********")), 2);
  // Both lines are known to be there from the checks above, so neither index is -1.
  EXPECT_LT(lines.indexOf(QStringLiteral("Account : Bank")),
            lines.indexOf(QStringLiteral("Account : Mail")));
  EXPECT_FALSE(PrintPasswordSetting);
}

TEST_F(TAccountsTest, TheWholeAccountWorkEndToEnd) {
  WriteThreeSafes();
  StartAndShow();
  TfrmSafes& w = *frmSafes;

  // Open a new safe: it has no file yet.
  OpenSafe(2, QStringLiteral("two"));
  // With no account to show, the field holds a dash.
  EXPECT_EQ(w.edtUserId->text(), QStringLiteral("-"));

  // Add three accounts.
  const TTypedAccount typed[] = {
      {QStringLiteral("Zeta"), QStringLiteral("zed"), QStringLiteral("zeta-pw"),
       QStringLiteral("https://zeta.example"), QStringLiteral("last by name")},
      {QStringLiteral("alpha"), QStringLiteral("al"), QStringLiteral("alpha-pw"), {}, {}},
      {QStringLiteral("Middle"), QStringLiteral("mid"), QStringLiteral("mid-pw"), {}, {}},
  };
  // The answer is prepared first, because the click is what brings up the dialog.
  for (const TTypedAccount& account : typed) {
    AnswerAccountDialog(account);
    Click(w.btnAddAccount);
  }
  // New accounts go to the end: "alpha" stays between the others as long as sorting is off.
  ASSERT_EQ(GridNames(), QStringList({"Zeta", "alpha", "Middle"}));
  EXPECT_EQ(w.strgrdOpenedSafe->Row(), 3) << "the account added last is selected";
  EXPECT_EQ(w.edtUserId->text(), QStringLiteral("mid"));

  // Edit the second: a new name and password.
  w.strgrdOpenedSafe->setFocus();
  // Moves from row 3 to row 2 with the key alone; strgrdOpenedSafeClick() is not called, so the
  // details must follow the keyboard too.
  QTest::keyClick(w.strgrdOpenedSafe, Qt::Key_Up);  // the user moves to row 2
  ASSERT_EQ(w.strgrdOpenedSafe->Row(), 2);
  EXPECT_EQ(w.edtUserId->text(), QStringLiteral("al"));
  // Changes two fields and leaves the others; the user id "al" must still be in the file at the
  // end.
  WhenShown(frmAddAccount, [] {
    TypeInto(frmAddAccount->edtAccount, QStringLiteral("Alpha"));
    TypeInto(frmAddAccount->edtPassw, QStringLiteral("alpha-pw-2"));
    Click(frmAddAccount->btnAddAccount);
  });
  Click(w.btnEditAccount);
  ASSERT_EQ(GridNames(), QStringList({"Zeta", "Alpha", "Middle"}));
  EXPECT_SECRET_EQ(w.edtPassword->text(), QStringLiteral("alpha-pw-2"));

  // Remove the third.
  w.strgrdOpenedSafe->SetRow(3);
  w.strgrdOpenedSafeClick();
  Click(w.btnRemoveAccount);
  ASSERT_EQ(GridNames(), QStringList({"Zeta", "Alpha"}));
  // Row 3 is gone, so the selection falls to the new last row.
  EXPECT_EQ(w.strgrdOpenedSafe->Row(), 2);

  // Copy the first account's user id and password.
  w.strgrdOpenedSafe->SetRow(1);
  w.strgrdOpenedSafeClick();
  QClipboard* clipboard = QGuiApplication::clipboard();
  Click(w.btnCopyUserId);
  EXPECT_SECRET_EQ(clipboard->text(), QStringLiteral("zed"));
  Click(w.btnCopyPassword);
  EXPECT_SECRET_EQ(clipboard->text(), QStringLiteral("zeta-pw"));
  // The hint asks KDE's clipboard manager to keep the password out of its history.
  EXPECT_EQ(clipboard->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")),
            QByteArray("secret"));

  // The link opens the account's address.
  QTest::mouseClick(w.lblURL, Qt::LeftButton);
  ASSERT_EQ(openedUrls.size(), 1u);
  EXPECT_EQ(openedUrls[0], QUrl(QStringLiteral("https://zeta.example")));

  // Sort by account.
  QTest::mouseClick(w.chkbxSorted, Qt::LeftButton);
  // The order turns round: Zeta was added first, but Alpha comes first by name.
  ASSERT_EQ(GridNames(), QStringList({"Alpha", "Zeta"}));

  // The report, printed to a PDF file.
  QTemporaryDir pdfFolder;
  // The folder and the PDF are deleted when pdfFolder goes out of scope, so the file is read
  // within this test.
  ASSERT_TRUE(pdfFolder.isValid());
  const QString pdf = pdfFolder.filePath(QStringLiteral("safe.pdf"));
  QString shown;
  WhenShown(frmReport, [&] {
    shown = frmReport->reReport->toPlainText();
    QPrinter printer(QPrinter::HighResolution);
    // With PDF output and a file name, the print goes to disk and needs neither a print dialog nor
    // a printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    frmReport->PrintReportOn(printer);
    Click(frmReport->btnCloseReport);
  });
  Click(w.btnReport);
  EXPECT_TRUE(shown.contains(QStringLiteral("Account : Alpha")));
  const QString printed = PdfText(pdf);
  // An empty text would let the check that "Middle" is absent pass for nothing, so the test stops
  // here.
  ASSERT_FALSE(printed.isEmpty()) << "pdftotext (poppler-utils) could not read the printed report";
  EXPECT_TRUE(printed.contains(QStringLiteral("Content of Quillmark safe 'Shops' from Bob")));
  const qsizetype alpha = printed.indexOf(QStringLiteral("Account : Alpha"));
  const qsizetype zeta = printed.indexOf(QStringLiteral("Account : Zeta"));
  EXPECT_GE(alpha, 0);
  // indexOf() gives -1 for a missing text, so being greater than alpha, itself at least 0, also
  // proves that Zeta was found.
  EXPECT_GT(zeta, alpha);
  // This run writes no PrintPassword setting, and the password is printed in clear; it is also the
  // edited one.
  EXPECT_TRUE(printed.contains(QStringLiteral("Password.: alpha-pw-2")));
  EXPECT_TRUE(printed.contains(QStringLiteral("URL......: https://zeta.example")));
  EXPECT_TRUE(printed.contains(QStringLiteral("Remarks..: last by name")));
  EXPECT_FALSE(printed.contains(QStringLiteral("Middle")));

  EXPECT_TRUE(AllDialogActionsRanAndClosed());
  EXPECT_EQ(messages.size(), 1u);  // the question before removing
  // The file holds the safe as last written, before the sort; reopened, it shows sorted.
  const QDate today = QDate::currentDate();
  // Zeta still comes first here, so ticking the sort box changed the view without rewriting the
  // file. Both accounts carry today's date.
  EXPECT_SECRET_EQ(SafeFileLines("QMKBBBBB.DAT"),
                   ExpectedSafeFileLines({Today(Account("Zeta", "zed", "zeta-pw",
                                                        "https://zeta.example", "last by name")),
                                          Today(Account("Alpha", "al", "alpha-pw-2", "", ""))}));
  Click(w.btnCloseSafe);
  OpenSafe(2, QStringLiteral("two"));
  EXPECT_EQ(GridNames(), QStringList({"Alpha", "Zeta"}));
  // Index 0 is Alpha now, as the reopened list is sorted.
  EXPECT_EQ(AccountList[0].Day, today.day());
}
