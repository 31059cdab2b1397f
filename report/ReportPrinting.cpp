#include "report/ReportPrinting.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

#include "platform/PrivateFile.h"
#include "report/ReportDocument.h"

namespace {

// Paragraph margins and indents are pixels of the device a document is laid out
// for, so the screen's values are scaled to the printer's pixels; font sizes in
// points follow the device by themselves.
void ScaleParagraphs(QTextDocument& document, double factor) {
  document.setDocumentMargin(document.documentMargin() * factor);
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat format = block.blockFormat();
    format.setLeftMargin(format.leftMargin() * factor);
    format.setRightMargin(format.rightMargin() * factor);
    format.setTopMargin(format.topMargin() * factor);
    format.setBottomMargin(format.bottomMargin() * factor);
    format.setTextIndent(format.textIndent() * factor);
    QTextCursor(block).setBlockFormat(format);
  }
}

// A folder of the user's alone for the printer's file, in the session's memory-backed
// runtime folder where there is one, so that the passwords leave no trace on a disk.
QString StagingTemplate() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const QString base = !runtime.isEmpty() && QDir(runtime).exists() ? runtime : QDir::tempPath();
  return QDir(base).filePath(QStringLiteral("quillmark-report-XXXXXX"));
}

void SetError(QString* errorText, const QString& text) {
  if (errorText != nullptr) *errorText = text;
}

}  // namespace

bool PrintReport(const QTextDocument& report, QPrinter& printer) {
  printer.setDocName(QStringLiteral("Quillmark Report"));
  // A copy laid out on the printer's printable page, so the window keeps its own
  // layout; a document with a page size prints as laid out, without margins or
  // page numbers of its own.
  std::unique_ptr<QTextDocument> pages(report.clone());
  ScaleParagraphs(*pages, static_cast<double>(printer.logicalDpiY()) / ScreenLayoutDpi());
  pages->documentLayout()->setPaintDevice(&printer);
  pages->setPageSize(QSizeF(printer.width(), printer.height()));
  pages->print(&printer);
  return printer.printerState() != QPrinter::Error;
}

bool SaveReportAsPdf(const QTextDocument& report, const QString& fileName, QString* errorText) {
  // The printer writes only to a file it opens by name, following links and with the
  // usual mode: it writes into a private folder, and the bytes go to their place through
  // the writer that refuses links and keeps the file private.
  QTemporaryDir staging(StagingTemplate());
  if (!staging.isValid()) {
    SetError(errorText, QStringLiteral("no private temporary folder could be made"));
    return false;
  }
  const QString staged = staging.filePath(QStringLiteral("report.pdf"));
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(staged);
    if (!PrintReport(report, printer)) {
      SetError(errorText, QStringLiteral("it could not be laid out as a PDF file"));
      return false;
    }
  }
  QFile file(staged);
  if (!file.open(QIODevice::ReadOnly)) {
    SetError(errorText, file.errorString());
    return false;
  }
  QByteArray pdf = file.readAll();
  file.close();
  QFile::remove(staged);
  const bool written = WritePrivateFile(fileName, pdf.constData(), pdf.size(), errorText);
  pdf.fill('\0');
  return written;
}
