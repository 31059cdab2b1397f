#include "report/ReportDocument.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "platform/AnsiText.h"
#include "state/ApplicationState.h"
#include "state/StoredText.h"

namespace {

constexpr qreal kHeaderPt = 10;
constexpr qreal kBodyPt = 8;
const QString kMaskedPassword = QStringLiteral("********");
// Longer than any line of the report on any screen: a word this long is always
// broken inside, whatever the wrap mode.
constexpr qsizetype kLongestWrappedWord = 1024;

// Appends lines at the end of a document, each in the formats in force when it is added.
class TReportWriter {
 public:
  // One edit block for the whole report, so the document is laid out once, not
  // after every line.
  explicit TReportWriter(QTextDocument& document) : cursor_(&document) {
    cursor_.movePosition(QTextCursor::End);
    first_ = document.isEmpty();
    cursor_.beginEditBlock();
  }
  ~TReportWriter() { cursor_.endEditBlock(); }
  TReportWriter(const TReportWriter&) = delete;
  TReportWriter& operator=(const TReportWriter&) = delete;

  // Bold means bold alone: italic, underline and strike-out are off either way.
  void SetCharacterFormat(bool bold, qreal pointSize) {
    chars_.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    chars_.setFontItalic(false);
    chars_.setFontUnderline(false);
    chars_.setFontStrikeOut(false);
    chars_.setFontPointSize(pointSize);
  }

  // Lines that wrap continue this far to the right of their first line.
  void SetHangingIndent(double points) {
    const double pixels = PointsToLayoutPixels(points);
    paragraph_.setLeftMargin(pixels);
    paragraph_.setTextIndent(-pixels);
  }

  void AddLine(const QString& text) {
    if (first_) {
      cursor_.setBlockFormat(paragraph_);
      cursor_.setBlockCharFormat(chars_);
      first_ = false;
    } else {
      cursor_.insertBlock(paragraph_, chars_);
    }
    cursor_.insertText(text, chars_);
  }

 private:
  QTextCursor cursor_;
  QTextCharFormat chars_;
  QTextBlockFormat paragraph_;
  bool first_ = true;
};

QString RawNumber(int32_t value, int width) {
  return value < 0 ? QString::number(value)
                   : QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Whether text holds a run without a line-break opportunity that is longer than
// any line. Short texts cannot and are not searched.
bool HoldsOverlongWord(const std::string& text) {
  if (static_cast<qsizetype>(text.size()) <= kLongestWrappedWord) return false;
  const QString wide = AnsiToQString(text);
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, wide);
  qsizetype previous = 0;
  for (qsizetype next = breaks.toNextBoundary(); next >= 0; next = breaks.toNextBoundary()) {
    if (next - previous > kLongestWrappedWord) return true;
    previous = next;
  }
  return false;
}

bool HoldsOverlongWord(const SAFEINFOARRAY& accounts, bool printPasswords) {
  return std::any_of(accounts.begin(), accounts.end(), [printPasswords](const SAFEINFO& a) {
    return HoldsOverlongWord(a.Account) || HoldsOverlongWord(a.UserId) ||
           (printPasswords && HoldsOverlongWord(a.Password)) || HoldsOverlongWord(a.URL) ||
           HoldsOverlongWord(a.Remarks);
  });
}

// Lines wrap between words, and a word wider than the line anywhere inside it.
// Text layout finds the end of every line of such a word by first measuring the
// word to its end, which grows with the square of its length; a report that
// holds a word longer than any line therefore breaks every line anywhere, which
// for that word gives the very same lines.
void SetWrapMode(QTextDocument& document, bool overlongWord) {
  QTextOption option = document.defaultTextOption();
  option.setWrapMode(overlongWord ? QTextOption::WrapAnywhere
                                  : QTextOption::WrapAtWordBoundaryOrAnywhere);
  document.setDefaultTextOption(option);
}

void AddAccount(TReportWriter& out, const SAFEINFO& account, bool printPasswords) {
  const QString lead = QString::fromStdString(PadRight(" ", 2));
  out.SetCharacterFormat(true, kBodyPt);
  out.AddLine(QStringLiteral("Account : ") + AnsiToQString(account.Account));
  out.SetCharacterFormat(false, kBodyPt);
  out.AddLine(lead + QStringLiteral("Userid...: ") + AnsiToQString(account.UserId));
  out.AddLine(lead + QStringLiteral("Password.: ") +
              (printPasswords ? AnsiToQString(account.Password) : kMaskedPassword));
  if (!account.URL.empty())
    out.AddLine(lead + QStringLiteral("URL......: ") + AnsiToQString(account.URL));
  out.SetHangingIndent(kRemarksHangingIndentPt);
  if (!account.Remarks.empty()) {
    out.AddLine(lead + QStringLiteral("Remarks..: ") + AnsiToQString(account.Remarks));
  }
  out.SetHangingIndent(0);
  out.AddLine(lead + QStringLiteral("Modified.: ") +
              ReportDateText(account.Day, account.Month, account.Year));
  out.AddLine(QStringLiteral(" "));
}

}  // namespace

int ScreenLayoutDpi() {
  if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) return 96;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    return static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
  }
  return 96;
}

double PointsToLayoutPixels(double points) {
  return points * ScreenLayoutDpi() / 72.0;
}

QString ReportDateText(int32_t day, int32_t month, int32_t year) {
  const QDate date(year, month, day);
  if (date.isValid() && year >= 1) return QLocale::system().toString(date, QLocale::ShortFormat);
  return RawNumber(day, 2) + QLatin1Char('-') + RawNumber(month, 2) + QLatin1Char('-') +
         RawNumber(year, 4);
}

void BuildReport(QTextDocument& document, const TReportInput& input) {
  document.clear();
  SetWrapMode(document, HoldsOverlongWord(input.Accounts, input.PrintPasswords));
  TReportWriter out(document);
  out.SetCharacterFormat(true, kHeaderPt);
  out.AddLine(QStringLiteral("Content of Quillmark safe '") + TrimText(input.SafeName) +
              QStringLiteral("' from ") + TrimText(input.Owner));
  out.SetCharacterFormat(false, kBodyPt);
  out.AddLine(QStringLiteral("(date: ") +
              ReportDateText(input.Today.day(), input.Today.month(), input.Today.year()) +
              QLatin1Char(')'));
  out.AddLine(QString());
  for (const SAFEINFO& account : input.Accounts) AddAccount(out, account, input.PrintPasswords);
}
