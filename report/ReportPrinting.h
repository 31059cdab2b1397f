#pragma once

class QPrinter;
class QString;
class QTextDocument;

// Prints the whole report on printer as the job "Quillmark Report", laid out on
// the printable page and starting a new page wherever the next line no longer
// fits. Returns false when the printer could not be used.
bool PrintReport(const QTextDocument& report, QPrinter& printer);

// Saves the whole report, laid out as it is printed, as the PDF file fileName: readable
// and writable by the user alone, never written through a link (see WritePrivateFile).
// On failure nothing is left behind and errorText (if given) says why, as a clause.
bool SaveReportAsPdf(const QTextDocument& report, const QString& fileName,
                     QString* errorText = nullptr);
