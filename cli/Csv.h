#pragma once

// CSV as password managers exchange it: fields separated by commas, quoted when they hold
// a comma, quote or line break, a quote doubled inside quotes, records ended by LF or
// CR LF.

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

#include "cli/SecureText.h"

// Appends one record to out: every field quoted, quotes doubled, ended by LF. Fields are
// UTF-8.
void AppendCsvRecord(TSecureText& out, const std::vector<TSecureText>& fields);

// One record read back, with the number of the file's line it starts on (the first
// line being 1).
struct TCsvRecord {
  std::size_t line = 0;
  std::vector<QString> fields;
};

// The records of text, empty lines left out. A text that breaks the rules (a quoted field
// not closed, a lone quote in a quoted or an unquoted field) fails, naming the line.
std::vector<TCsvRecord> ParseCsv(const QString& text);
