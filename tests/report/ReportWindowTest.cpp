#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <map>
#include <string>
#include <vector>

#include "report/ReportDocument.h"
#include "report/ReportWindow.h"
#include "state/ApplicationState.h"
#include "tests/support/Screenshots.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBoxes.h"
#include "widgets/SystemMetrics.h"

namespace {

SAFEINFO Account(const std::string& name, const std::string& password, const std::string& url,
                 const std::string& remarks) {
  return SAFEINFO{name, "user of " + name, password, url, 14, 7, 2022, remarks};
}

// Words w001 ... w200: far more than a line holds.
std::string LongWords() {
  std::string text;
  for (int i = 1; i <= 200; ++i) text += "w" + std::to_string(1000 + i).substr(1) + " ";
  return text;
}

std::vector<QString> PasswordLines(const QTextDocument& document) {
  std::vector<QString> lines;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.text().startsWith(QStringLiteral("  Password.: "))) lines.push_back(block.text());
  }
  return lines;
}

bool PasswordsShown(const TfrmReport& report, const std::vector<QString>& passwords) {
  const std::vector<QString> lines = PasswordLines(*report.reReport->document());
  if (lines.size() != passwords.size()) return false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != QStringLiteral("  Password.: ") + passwords[i]) return false;
  }
  return true;
}

// Runs a poppler tool on a file and returns what it wrote.
QString RunPoppler(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The opened safe's name and owner, exactly as stored.
void OpenSafeNamed(const char* name, const char* owner) {
  SAFEENTRY safe;
  safe.SafeName = name;
  safe.SafeOwner = owner;
  safe.FileName = "QMKTESTS.DAT";
  SetOpenedSafe(safe);
}

// The report window as the main window uses it: the opened safe in the
// application's state, its accounts in AccountList.
class ReportWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousResponder_ = SetMessageResponder([this](TMsgKind kind, const QString& text) {
      boxes_.push_back({kind, text});
      return kind == TMsgKind::Confirmation ? confirmAnswer_ : TMsgAnswer::Ok;
    });
    OpenSafeNamed("  Home safe \t", " Ann Lee ");
    AccountList = {Account("Bank", "pin12", "https://bank.example", "card in drawer"),
                   Account("Mail", "a-long-mail-password", "", "")};
    PrintPasswordSetting = true;
    report_ = new TfrmReport;
  }
  void TearDown() override {
    delete report_;
    AccountList.clear();
    PrintPasswordSetting = true;
    SetMessageResponder(previousResponder_);
  }

  struct Box {
    TMsgKind kind;
    QString text;
  };
  TMsgResponder previousResponder_;
  std::vector<Box> boxes_;
  TMsgAnswer confirmAnswer_ = TMsgAnswer::No;
  TfrmReport* report_ = nullptr;
};

TEST_F(ReportWindowTest, FirstShowWithPasswordsOffRebuildsTheReportMasked) {
  PrintPasswordSetting = false;
  report_->CreateReport();  // as the report command does, before showing
  EXPECT_TRUE(report_->chkbxPrintPassword->isChecked());
  EXPECT_TRUE(
      PasswordsShown(*report_, {QStringLiteral("pin12"), QStringLiteral("a-long-mail-password")}));
  report_->reReport->moveCursor(QTextCursor::End);

  report_->show();
  EXPECT_FALSE(report_->chkbxPrintPassword->isChecked());
  EXPECT_FALSE(PrintPasswordSetting);
  EXPECT_TRUE(PasswordsShown(*report_, {QStringLiteral("********"), QStringLiteral("********")}));
  EXPECT_EQ(report_->windowTitle(), QStringLiteral("Content of safe 'Home safe'"));
  EXPECT_EQ(report_->reReport->document()->begin().text(),
            QStringLiteral("Content of Quillmark safe 'Home safe' from Ann Lee"));
  EXPECT_EQ(report_->reReport->textCursor().position(), 0);
}

TEST_F(ReportWindowTest, TheCheckBoxSetsTheSettingAndRebuildsTheReport) {
  PrintPasswordSetting = false;
  report_->CreateReport();
  report_->show();
  QTest::mouseClick(report_->chkbxPrintPassword, Qt::LeftButton);
  EXPECT_TRUE(PrintPasswordSetting);
  EXPECT_TRUE(
      PasswordsShown(*report_, {QStringLiteral("pin12"), QStringLiteral("a-long-mail-password")}));
  QTest::mouseClick(report_->chkbxPrintPassword, Qt::LeftButton);
  EXPECT_FALSE(PrintPasswordSetting);
  EXPECT_TRUE(PasswordsShown(*report_, {QStringLiteral("********"), QStringLiteral("********")}));

  // The box keeps its state between showings and follows the setting at each.
  QTest::mouseClick(report_->btnCloseReport, Qt::LeftButton);
  EXPECT_FALSE(report_->isVisible());
  PrintPasswordSetting = true;
  report_->CreateReport();
  report_->show();
  EXPECT_TRUE(report_->chkbxPrintPassword->isChecked());
  EXPECT_TRUE(
      PasswordsShown(*report_, {QStringLiteral("pin12"), QStringLiteral("a-long-mail-password")}));
}

// A field that a line cannot break, far wider than the view, is shown whole and
// broken anywhere to the view's width, in time proportional to its length: laid
// out word by word in the shown window it took over 15 seconds here.
TEST_F(ReportWindowTest, AWordWiderThanTheViewIsWrappedInLinearTime) {
  constexpr int kLength = 300000;
  std::string url(kLength, 'x');
  for (int i = 0; i < kLength; ++i) url[i] = static_cast<char>('a' + i % 26);
  AccountList = {Account("Long", "pw", url, "")};
  report_->show();
  QApplication::processEvents();
  QElapsedTimer timer;
  timer.start();
  report_->CreateReport();  // as a click on the check box does
  QApplication::processEvents();
  QTextDocument& document = *report_->reReport->document();
  const QTextBlock urlLine = document.findBlockByNumber(6);
  ASSERT_EQ(urlLine.text(), QStringLiteral("  URL......: ") + QString::fromStdString(url));
  const QTextLayout* layout = urlLine.layout();
  ASSERT_GT(layout->lineCount(), 1000);
  EXPECT_LT(timer.elapsed(), 6000);
  const double width = report_->reReport->viewport()->width();
  for (int i = 0; i < layout->lineCount(); ++i) {
    ASSERT_LE(layout->lineAt(i).naturalTextWidth(), width);
  }
}

// Ordinary reports wrap between words, and a word wider than the line anywhere.
TEST_F(ReportWindowTest, OrdinaryReportsWrapBetweenWords) {
  AccountList = {Account("Bank", "pw", "", LongWords())};
  report_->CreateReport();
  report_->show();
  QApplication::processEvents();
  EXPECT_EQ(report_->reReport->document()->defaultTextOption().wrapMode(),
            QTextOption::WrapAtWordBoundaryOrAnywhere);
  const QTextBlock remarks = report_->reReport->document()->findBlockByNumber(6);
  ASSERT_TRUE(remarks.text().startsWith(QStringLiteral("  Remarks..: ")));
  const QTextLayout* layout = remarks.layout();
  ASSERT_GT(layout->lineCount(), 1);
  for (int i = 0; i + 1 < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    EXPECT_EQ(remarks.text().at(line.textStart() + line.textLength() - 1), QLatin1Char(' '));
  }
}

TEST_F(ReportWindowTest, WindowAndControlsTakeTheirPlaces) {
  EXPECT_EQ(report_->pos(), QPoint(243, 87));
  const QSize frame(2 * GetSystemMetrics(SM_CXFRAME),
                    GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME));
  EXPECT_EQ(report_->size() + frame, QSize(561, 573));
  const struct {
    QWidget* control;
    QRect place;
  } places[] = {{report_->reReport, {0, 50, 553, 496}},
                {report_->btnPrint, {2, 3, 130, 41}},
                {report_->btnCloseReport, {144, 3, 130, 41}},
                {report_->chkbxPrintPassword, {290, 15, 146, 17}}};
  for (const auto& p : places) EXPECT_EQ(p.control->geometry(), p.place);
  EXPECT_EQ(report_->btnPrint->text(), QStringLiteral("Print report"));
  EXPECT_EQ(report_->btnCloseReport->text(), QStringLiteral("Close report"));
  EXPECT_EQ(report_->chkbxPrintPassword->text(), QStringLiteral("Print password too"));
  EXPECT_TRUE(report_->reReport->isReadOnly());
  EXPECT_EQ(report_->reReport->lineWrapMode(), QTextEdit::WidgetWidth);
  EXPECT_EQ(report_->reReport->font().pixelSize(), 13);
  EXPECT_EQ(report_->reReport->font().family(), QStringLiteral("Courier New"));

  // The report grows with the window.
  report_->show();
  report_->resize(report_->size() + QSize(100, 60));
  QApplication::processEvents();
  EXPECT_EQ(report_->reReport->geometry(), QRect(0, 50, 653, 556));
}

TEST_F(ReportWindowTest, TabKeepsTheFocusInTheReport) {
  report_->CreateReport();
  report_->show();
  QApplication::setActiveWindow(report_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(report_));
  report_->reReport->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), report_->reReport);
  QTest::keyClick(report_->reReport, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), report_->reReport);
  QTest::keyClick(report_->reReport, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), report_->reReport);
  EXPECT_EQ(report_->reReport->document()->begin().text(),
            QStringLiteral("Content of Quillmark safe 'Home safe' from Ann Lee"));
}

std::string NumberedName(int i) {
  return QStringLiteral("Acc%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
}

// Words r01 ... r60: long enough to wrap on a page.
std::string LongRemarks() {
  std::string text;
  for (int i = 1; i <= 60; ++i)
    text += QStringLiteral("r%1 ").arg(i, 2, 10, QLatin1Char('0')).toStdString();
  return text;
}

TEST_F(ReportWindowTest, PrintingToPdfPutsEveryAccountOnTheFollowingPages) {
  constexpr int kAccounts = 150;
  AccountList.clear();
  AccountList.push_back(Account("Wrapped", "pw", "", LongRemarks()));
  for (int i = 1; i <= kAccounts; ++i) {
    AccountList.push_back(
        Account(NumberedName(i), "pw", "https://x.example/" + std::to_string(i), ""));
  }
  report_->CreateReport();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  report_->PrintReportOn(printer);
  EXPECT_TRUE(boxes_.empty());

  const QString text = RunPoppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) could not read the printed report";
  const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  EXPECT_GE(pages.size(), 3);
  EXPECT_TRUE(
      pages.front().contains(QStringLiteral("Content of Quillmark safe 'Home safe' from Ann Lee")));
  std::map<int, int> accountsPerPage;
  for (int i = 1; i <= kAccounts; ++i) {
    const QString line = QStringLiteral("Account : ") + QString::fromStdString(NumberedName(i));
    int found = -1;
    for (int page = 0; page < pages.size(); ++page) {
      if (pages[page].count(line) == 1) found = page;
    }
    ASSERT_GE(found, 0) << "missing from the print: " << line.toStdString();
    ++accountsPerPage[found];
  }
  EXPECT_GE(accountsPerPage.size(), 3u);
  EXPECT_EQ(text.count(QStringLiteral("Account : ")), kAccounts + 1);

  const QString info = RunPoppler(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Quillmark Report"))));

  // The remarks continue 68 points right of the left edge of the account lines.
  const QString boxes =
      RunPoppler(QStringLiteral("pdftotext"),
                 {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                  QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
  const QRegularExpression word(
      QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
                     "yMax=\"[0-9.]+\">([^<]*)</word>"));
  double accountX = -1, remarksY = -1, continuationX = -1;
  for (auto it = word.globalMatch(boxes); it.hasNext();) {
    const auto m = it.next();
    const double x = m.captured(1).toDouble();
    const double y = m.captured(2).toDouble();
    if (m.captured(3) == QStringLiteral("Account") && accountX < 0) accountX = x;
    if (m.captured(3) == QStringLiteral("Remarks..:")) remarksY = y;
    if (remarksY >= 0 && continuationX < 0 && m.captured(3).startsWith(QLatin1Char('r')) &&
        y > remarksY + 1) {
      continuationX = x;
    }
  }
  ASSERT_GE(accountX, 0);
  ASSERT_GE(continuationX, 0) << "the long remarks did not wrap";
  EXPECT_NEAR(continuationX - accountX, 68.0, 1.0);
}

// Without a printer the report is offered as a PDF file: a declined offer or a cancelled
// save dialog writes nothing; an accepted one writes the file, private to the user, laid
// out as printed, and a link in its place is never written through.
TEST_F(ReportWindowTest, WithoutAPrinterTheReportIsOfferedAsAPrivatePdf) {
  if (!QPrinterInfo::defaultPrinter().isNull()) {
    GTEST_SKIP() << "this machine has a default printer; the test would print on it";
  }
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  std::vector<QString> proposed;
  QString chosen;
  const TSaveNameResponder previous = SetSaveNameResponder([&](const QString&, const QString& p) {
    proposed.push_back(p);
    return chosen;
  });
  const QString outside = folder.filePath(QStringLiteral("someone-elses.txt"));
  {
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
  }
  ASSERT_TRUE(QFile::link(outside, folder.filePath(QStringLiteral("linked.pdf"))));
  const QString offer =
      QStringLiteral("No printer is installed. Save the report as a PDF file instead?");
  struct TCase {
    const char* what;
    bool passwords;
    TMsgAnswer answer;     // to the offer
    const char* fileName;  // chosen in the save dialog; nullptr: cancelled
    TMsgKind told;         // the last box
    bool written;
  };
  const TCase cases[] = {
      {"declined", true, TMsgAnswer::No, "never.pdf", TMsgKind::Confirmation, false},
      {"cancelled", true, TMsgAnswer::Yes, nullptr, TMsgKind::Confirmation, false},
      {"saved with passwords", true, TMsgAnswer::Yes, "with", TMsgKind::Information, true},
      {"saved masked", false, TMsgAnswer::Yes, "masked.pdf", TMsgKind::Information, true},
      {"a link", true, TMsgAnswer::Yes, "linked.pdf", TMsgKind::Error, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    proposed.clear();
    confirmAnswer_ = c.answer;
    chosen = c.fileName != nullptr ? folder.filePath(QString::fromLatin1(c.fileName)) : QString();
    PrintPasswordSetting = c.passwords;
    report_->CreateReport();
    report_->show();
    QTest::mouseClick(report_->btnPrint, Qt::LeftButton);
    EXPECT_TRUE(report_->isVisible());

    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.front().kind, TMsgKind::Confirmation);
    EXPECT_TRUE(boxes_.front().text.startsWith(offer));
    EXPECT_EQ(boxes_.front().text.contains(QStringLiteral("password")), c.passwords)
        << "the warning that the file holds the passwords";
    EXPECT_EQ(boxes_.back().kind, c.told);
    EXPECT_EQ(proposed.size(), c.answer == TMsgAnswer::Yes ? 1u : 0u);
    if (!proposed.empty()) {
      EXPECT_EQ(QFileInfo(proposed[0]).fileName(), QStringLiteral("Home safe.pdf"));
      const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
      EXPECT_TRUE(QFileInfo(proposed[0]).absolutePath() == QDir(documents).absolutePath() ||
                  QFileInfo(proposed[0]).absolutePath() == QDir::homePath());
    }
    report_->close();
    if (!c.written) continue;

    const QString pdf = chosen.endsWith(QStringLiteral(".pdf")) ? chosen : chosen + ".pdf";
    EXPECT_EQ(boxes_.back().text, QStringLiteral("The report is saved as ") + pdf + ".");
    const QFileInfo info(pdf);
    ASSERT_TRUE(info.isFile());
    struct stat mode {};
    ASSERT_EQ(stat(QFile::encodeName(pdf).constData(), &mode), 0);
    EXPECT_EQ(mode.st_mode & 07777, 0600u);
    const QString text = RunPoppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) could not read the saved report";
    EXPECT_TRUE(
        text.contains(QStringLiteral("Content of Quillmark safe 'Home safe' from Ann Lee")));
    for (const char* account : {"Account : Bank", "Account : Mail"}) {
      EXPECT_TRUE(text.contains(QLatin1String(account))) << account;
    }
    EXPECT_EQ(text.contains(QStringLiteral("pin12")), c.passwords);
  }
  // Nothing went through the link, and nothing was left beside the files.
  QFile kept(outside);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
  EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("never.pdf"))));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 4);
  SetSaveNameResponder(previous);
}

// The report keeps no password once it is closed.
TEST_F(ReportWindowTest, AClosedReportHoldsNothing) {
  report_->CreateReport();
  report_->show();
  ASSERT_TRUE(report_->reReport->toPlainText().contains(QStringLiteral("pin12")));
  report_->reject();
  EXPECT_TRUE(report_->reReport->toPlainText().isEmpty());
}

TEST_F(ReportWindowTest, APrinterThatCannotBeUsedGivesAnErrorBox) {
  report_->CreateReport();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QStringLiteral("/nonexistent-folder/report.pdf"));
  report_->PrintReportOn(printer);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].kind, TMsgKind::Error);
  EXPECT_TRUE(boxes_[0].text.startsWith(QStringLiteral("The report could not be printed")));
}

// The report's picture in docs/, drawn again when QMK_SCREENSHOTS_DIR names a folder and
// otherwise checked against what the window shows (tests/support/Screenshots.h). The dates
// follow the day and the locale, so the check reads them as stand-ins.
TEST_F(ReportWindowTest, Screenshot) {
  OpenSafeNamed("Home", "Ann Lee");
  AccountList = {Account("Bank", "pin12", "https://bank.example/login",
                         "Card PIN is in the drawer; the bank calls from 0800 only, never from any "
                         "other number, and never asks for the PIN."),
                 Account("Mail", "a-long-mail-password", "https://mail.example", ""),
                 Account("Library", "books", "", "Renew before the 15th of each month.")};
  PrintPasswordSetting = false;
  report_->CreateReport();
  report_->show();
  QApplication::processEvents();
  const QDate today = QDate::currentDate();
  const TStandIns dates = {
      {ReportDateText(today.day(), today.month(), today.year()), QStringLiteral("<today>")},
      {ReportDateText(14, 7, 2022), QStringLiteral("<2022-07-14>")}};
  EXPECT_TRUE(MatchesScreenshot("report", report_->grab(), DescribeWindow(*report_, dates)));
}

}  // namespace
