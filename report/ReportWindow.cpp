#include "report/ReportWindow.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFont>
#include <QHideEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextEdit>

#include "platform/AnsiText.h"
#include "report/ReportDocument.h"
#include "report/ReportPrinting.h"
#include "state/ApplicationState.h"
#include "state/StoredText.h"
#include "widgets/Anchors.h"
#include "widgets/Commands.h"
#include "widgets/DialogLayout.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBoxes.h"
#include "widgets/WindowSetUp.h"

namespace {

// Place and size of the window with its frame and caption, at 96 pixels per inch.
constexpr QPoint kOuterPlace(243, 87);
constexpr QSize kOuterSize(561, 573);

// A read-only text view that keeps the focus on Tab. A read-only QTextEdit hands
// the focus on whatever tabChangesFocus says, and the Tab key it leaves unused
// would move the focus from its parent.
class TReportView : public QTextEdit {
 public:
  using QTextEdit::QTextEdit;

 protected:
  bool focusNextPrevChild(bool) override { return false; }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
      event->accept();
      return;
    }
    QTextEdit::keyPressEvent(event);
  }
};

QPushButton* MakeButton(QWidget* parent, const char* caption, const QIcon& icon, QRect geometry) {
  auto* button = new QPushButton(icon, QString::fromLatin1(caption), parent);
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  return button;
}

// "<safe name>.pdf" in the user's documents folder, else in the home folder; a character
// that no file name may hold becomes "-".
QString ProposedPdfPath(const QString& safeName) {
  QString name = TrimText(safeName);
  for (QChar& c : name) {
    if (c == QLatin1Char('/') || c.unicode() < 32) c = QLatin1Char('-');
  }
  if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
    name.prepend(QStringLiteral("Quillmark report"));
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QDir folder(!documents.isEmpty() && QDir(documents).exists() ? documents
                                                                     : QDir::homePath());
  return folder.filePath(name + QStringLiteral(".pdf"));
}

}  // namespace

TfrmReport::TfrmReport(QWidget* parent) : QDialog(parent) {
  SetUpWindow(this, TWindowFrame::Sizeable, 11, DialogClientSize(kOuterSize));
  move(kOuterPlace);

  reReport = new TReportView(this);
  reReport->setGeometry(0, 50, 553, 496);
  reReport->setReadOnly(true);
  reReport->setUndoRedoEnabled(false);
  reReport->setTabChangesFocus(false);
  reReport->setLineWrapMode(QTextEdit::WidgetWidth);
  reReport->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  reReport->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::Monospace);
  courier.setPixelSize(13);
  reReport->setFont(courier);
  reReport->document()->setDefaultFont(courier);
  // It fills the window below the buttons and grows with it.
  SetAnchors(reReport, akLeft | akTop | akRight | akBottom);

  btnPrint = MakeButton(this, "Print report", QIcon(QStringLiteral(":/pictures/report.png")),
                        QRect(2, 3, 130, 41));
  btnCloseReport = MakeButton(this, "Close report", QIcon(QStringLiteral(":/pictures/cancel.png")),
                              QRect(144, 3, 130, 41));
  chkbxPrintPassword = new QCheckBox(QStringLiteral("Print password too"), this);
  chkbxPrintPassword->setGeometry(290, 15, 146, 17);
  chkbxPrintPassword->setChecked(true);

  ConnectCommand(btnPrint, &QPushButton::clicked, this, &TfrmReport::btnPrintClick);
  ConnectCommand(btnCloseReport, &QPushButton::clicked, this, &TfrmReport::btnCloseReportClick);
  // Every change of the box, by the user or by the program, rebuilds the report.
  ConnectCommand(chkbxPrintPassword, &QCheckBox::toggled, this,
                 &TfrmReport::chkbxPrintPasswordClick);
  // Places and sizes are device-independent pixels, so the 96-dpi layout holds on any screen.
}

void TfrmReport::CreateReport() {
  const auto& opened = OpenedSafe();
  const QString safeName = opened ? AnsiToQString(opened->SafeName) : QString();
  const QString owner = opened ? AnsiToQString(opened->SafeOwner) : QString();
  BuildReport(*reReport->document(),
              TReportInput{safeName, owner, AccountList, chkbxPrintPassword->isChecked(),
                           QDate::currentDate()});
}

void TfrmReport::PrintReportOn(QPrinter& printer) const {
  if (!PrintReport(*reReport->document(), printer)) {
    ShowErrorBox(QStringLiteral("The report could not be printed on ") + printer.printerName() +
                 QLatin1Char('.'));
  }
}

void TfrmReport::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TfrmReport::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Minimized by the user it stays as it is; closed, it keeps no password in memory.
  if (!event->spontaneous()) reReport->clear();
}

void TfrmReport::FormShow() {
  chkbxPrintPassword->setChecked(PrintPasswordSetting);
  const auto& opened = OpenedSafe();
  const QString safeName = opened ? AnsiToQString(opened->SafeName) : QString();
  setWindowTitle(QStringLiteral("Content of safe '") + TrimText(safeName) + QLatin1Char('\''));
  reReport->moveCursor(QTextCursor::Start);
  reReport->ensureCursorVisible();
}

void TfrmReport::chkbxPrintPasswordClick() {
  PrintPasswordSetting = chkbxPrintPassword->isChecked();
  CreateReport();
}

void TfrmReport::btnPrintClick() {
  const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
  if (defaultPrinter.isNull()) {
    OfferPdf();
    return;
  }
  QPrinter printer(defaultPrinter, QPrinter::HighResolution);
  PrintReportOn(printer);
}

void TfrmReport::OfferPdf() {
  QString offer = QStringLiteral("No printer is installed. Save the report as a PDF file instead?");
  if (chkbxPrintPassword->isChecked()) {
    offer += QStringLiteral(
        "\n\nThe file will hold the password of every account, readable by anyone who gets "
        "the file: keep it where nobody else can read it, and delete it once it is printed.");
  }
  if (!ConfirmBox(offer)) return;
  const auto& opened = OpenedSafe();
  const QString fileName =
      AskSaveFileName(QStringLiteral("Save the report as a PDF file"),
                      ProposedPdfPath(opened ? AnsiToQString(opened->SafeName) : QString()),
                      QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf"));
  if (fileName.isEmpty()) return;
  QString why;
  if (!SaveReportAsPdf(*reReport->document(), fileName, &why)) {
    ShowErrorBox(QStringLiteral("The report could not be saved as ") + fileName +
                 QStringLiteral(": ") + why + QLatin1Char('.'));
    return;
  }
  ShowInformationBox(QStringLiteral("The report is saved as ") + fileName + QLatin1Char('.'));
}

void TfrmReport::btnCloseReportClick() {
  close();
}
