#pragma once

// The accounts of a CSV file with a header line, as export writes it and as other
// managers (KeePassXC among them) write theirs: the columns an account keeps, found by
// name, and a count of what every other column held, so that nothing is dropped without
// a word.

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

#include "storage/QuillmarkFileAccessU.h"

// Where a row came from.
struct TCsvPlace {
  std::size_t line = 0;  // the file's line the row starts on
  QString group;         // the row's Group value, trimmed; empty without that column
};

// A column whose values no account keeps, and how many rows gave it one.
struct TUnkeptColumn {
  QString name;  // as the header names it, trimmed
  std::size_t rows = 0;
};

// What a file gives; the accounts are wiped when it goes.
struct TCsvAccounts {
  TCsvAccounts() = default;
  TCsvAccounts(TCsvAccounts&&) = default;
  TCsvAccounts& operator=(TCsvAccounts&&) = default;
  ~TCsvAccounts();

  SAFEINFOARRAY accounts;         // each row's account, as the safe file stores it
  std::vector<TCsvPlace> places;  // the same rows' places
  bool hasGroups = false;         // the header has a Group column
  // The columns other than Group and the account's own that had a value in some row, in
  // the header's order.
  std::vector<TUnkeptColumn> unkept;
  std::size_t undated = 0;  // rows whose Last Modified held no date: they are dated today
};

// Every row of the file; fails, after listing each row that cannot be stored with its
// line number on standard error, unless every one can.
TCsvAccounts ReadCsvAccounts(const QString& fileName, bool joinLines);

// "TOTP: 3 rows had a value; TOTP seeds are not kept"
std::string UnkeptColumnWarning(const QString& column, std::size_t rows);
