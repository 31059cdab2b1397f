#pragma once

#include <QDialog>

class QCheckBox;
class QHideEvent;
class QPrinter;
class QPushButton;
class QShowEvent;
class QTextEdit;

// The formatted, printable listing of the opened safe. Its content is built
// from the application state before each showing and is never stored.
class TfrmReport : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmReport(QWidget* parent = nullptr);

  QTextEdit* reReport;
  QPushButton* btnPrint;
  QPushButton* btnCloseReport;
  QCheckBox* chkbxPrintPassword;

  // Replaces the whole content of reReport by a report freshly built from the
  // opened safe (its name and owner, and AccountList).
  void CreateReport();
  // Prints the whole report on printer as the job "Quillmark Report".
  void PrintReportOn(QPrinter& printer) const;

 public slots:
  void btnPrintClick();
  void btnCloseReportClick();
  void chkbxPrintPasswordClick();

 protected:
  void showEvent(QShowEvent* event) override;
  // The program hides it (Close report, a lock): what it showed goes with it.
  void hideEvent(QHideEvent* event) override;

 private:
  void FormShow();
  // Without a printer: offers to save the report as a PDF file instead.
  void OfferPdf();
};
