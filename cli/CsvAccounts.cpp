#include "cli/CsvAccounts.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <iostream>
#include <map>
#include <optional>

#include "cli/AccountInput.h"
#include "cli/CommandTypes.h"
#include "cli/Csv.h"
#include "cli/FieldProblems.h"
#include "cli/TerminalText.h"
#include "platform/AtomicFile.h"
#include "state/AccountRules.h"
#include "state/SecretWipe.h"
#include "state/StoredText.h"

namespace {

// Larger files are no export of a password manager.
constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;

// The columns this reader knows, by their header names: an account's fields, its date,
// and the group, which the caller may use to choose the safe.
enum class TColumn { Title, Username, Password, URL, Notes, LastModified, Group };
const std::vector<std::pair<QString, TColumn>> kColumns = {
    {QStringLiteral("Title"), TColumn::Title},
    {QStringLiteral("Username"), TColumn::Username},
    {QStringLiteral("Password"), TColumn::Password},
    {QStringLiteral("URL"), TColumn::URL},
    {QStringLiteral("Notes"), TColumn::Notes},
    {QStringLiteral("Last Modified"), TColumn::LastModified},
    {QStringLiteral("Group"), TColumn::Group}};

struct THeader {
  std::map<TColumn, std::size_t> known;
  std::vector<std::size_t> others;  // the indexes of every other column
  std::vector<QString> names;       // every column's name, trimmed
};

struct TRowProblem {
  std::size_t line;
  std::string reason;
};

QString ReadCsvText(const QString& fileName) {
  QFile file(fileName);
  QString error;
  if (!OpenRegularFile(file, &error)) {
    throw Failure("Cannot read " + fileName.toStdString() + ": " + error.toStdString());
  }
  if (file.size() > kMaxFileSize) throw Failure(fileName.toStdString() + " is too large.");
  QByteArray bytes = file.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);  // a byte order mark
  QStringDecoder decoder(QStringDecoder::Utf8);
  QString text = decoder.decode(bytes);
  bytes.fill('\0');
  if (decoder.hasError()) throw Failure(fileName.toStdString() + " is not UTF-8 text.");
  return text;
}

std::optional<TColumn> KnownColumn(const QString& name) {
  for (const auto& [columnName, column] : kColumns) {
    if (name.compare(columnName, Qt::CaseInsensitive) == 0) return column;
  }
  return std::nullopt;
}

THeader ReadHeader(const TCsvRecord& record) {
  THeader header;
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    const QString name = record.fields[i].trimmed();
    header.names.push_back(name);
    const std::optional<TColumn> column = KnownColumn(name);
    if (!column) {
      header.others.push_back(i);
      continue;
    }
    if (header.known.count(*column) != 0) {
      throw Failure("The header names the column " + name.toStdString() + " twice.");
    }
    header.known[*column] = i;
  }
  if (header.known.count(TColumn::Title) == 0) throw Failure("The header has no Title column.");
  // Every account needs a password, so without the column no row could be stored.
  if (header.known.count(TColumn::Password) == 0) {
    throw Failure("The header has no Password column.");
  }
  return header;
}

// The header's name of the column that gives the field.
std::string ColumnName(TAccountField field) {
  switch (field) {
    case TAccountField::Account:
      return "Title";
    case TAccountField::UserId:
      return "Username";
    case TAccountField::Password:
      return "Password";
    case TAccountField::URL:
      return "URL";
    case TAccountField::Remarks:
      return "Notes";
  }
  return {};
}

QString* FieldText(TAccountFields& fields, TColumn column) {
  switch (column) {
    case TColumn::Title:
      return &fields.Account;
    case TColumn::Username:
      return &fields.UserId;
    case TColumn::Password:
      return &fields.Password;
    case TColumn::URL:
      return &fields.URL;
    case TColumn::Notes:
      return &fields.Remarks;
    case TColumn::LastModified:
    case TColumn::Group:
      break;
  }
  return nullptr;
}

// Why the row cannot be stored, in this command's words.
std::string ProblemText(const TAccountProblem& problem) {
  return AccountProblemText(problem, ColumnName, " (--join-lines makes it a blank)");
}

// The problems of a row's texts, and those of a text the safe file would cut.
std::vector<std::string> FieldProblems(const TAccountFields& fields) {
  std::vector<std::string> reasons;
  for (const TAccountProblem& problem : AccountProblems(fields)) {
    reasons.push_back(ProblemText(problem));
  }
  const std::pair<TAccountField, const QString*> limited[] = {
      {TAccountField::Account, &fields.Account}, {TAccountField::Remarks, &fields.Remarks}};
  for (const auto& [field, text] : limited) {
    const qsizetype limit = StoredLengthLimit(field).value_or(0);
    if (StoredForm(field, *text).size() > limit) {
      reasons.push_back(ColumnName(field) + (field == TAccountField::Remarks ? " are" : " is") +
                        " longer than " + std::to_string(limit) + " characters");
    }
  }
  return reasons;
}

// The date part of an ISO 8601 date or date-time (export writes the date alone; others
// add the time of day, which an account does not keep), or none.
std::optional<QDate> IsoDate(const QString& text) {
  static const QRegularExpression isoDate(QStringLiteral("^\\s*(\\d{4})-(\\d{2})-(\\d{2})"));
  const QRegularExpressionMatch match = isoDate.match(text);
  if (!match.hasMatch()) return std::nullopt;
  const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
  if (!date.isValid()) return std::nullopt;
  return date;
}

void WipeFields(TAccountFields& fields) {
  for (QString* text :
       {&fields.Account, &fields.UserId, &fields.Password, &fields.URL, &fields.Remarks}) {
    text->fill(QChar(0));
  }
}

SAFEINFO StoredAccount(const TAccountFields& fields, const QDate& date) {
  const TGivenAccount given{fields.Account, fields.UserId, fields.Password, fields.URL,
                            fields.Remarks};
  SAFEINFO account;
  StoreGiven(given, date, account);
  return account;
}

// Reads the rows one by one into what the file gives.
class TRowReader {
 public:
  TRowReader(const THeader& header, bool joinLines, TCsvAccounts& out)
      : header_(header), joinLines_(joinLines), out_(out) {
    out_.hasGroups = header_.known.count(TColumn::Group) != 0;
    unkeptRows_.assign(header_.others.size(), 0);
  }

  void Read(const TCsvRecord& row) {
    if (row.fields.size() != header_.names.size()) {
      problems_.push_back({row.line, "has " + std::to_string(row.fields.size()) +
                                         " fields where the header has " +
                                         std::to_string(header_.names.size())});
      return;
    }
    CountUnkept(row);
    Account(row);
  }

  // Fails when a row cannot be stored; else notes which columns were not kept.
  void Finish(const QString& fileName) {
    if (!problems_.empty()) {
      WipeAccounts(out_.accounts);
      for (const TRowProblem& problem : problems_) {
        std::cerr << fileName.toStdString() << " line " << problem.line << ": " << problem.reason
                  << ".\n";
      }
      throw Failure("Nothing was imported: " + Counted(problems_.size(), "problem") + " in " +
                    fileName.toStdString() + ".");
    }
    for (std::size_t i = 0; i < header_.others.size(); ++i) {
      if (unkeptRows_[i] != 0)
        out_.unkept.push_back({header_.names[header_.others[i]], unkeptRows_[i]});
    }
  }

 private:
  void CountUnkept(const TCsvRecord& row) {
    for (std::size_t i = 0; i < header_.others.size(); ++i) {
      if (!row.fields[header_.others[i]].trimmed().isEmpty()) ++unkeptRows_[i];
    }
  }

  QString Value(const TCsvRecord& row, std::size_t index) const {
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    QString value = row.fields[index];
    if (joinLines_) value.replace(lineBreak, QStringLiteral(" "));
    return value;
  }

  // The account of a row, or the reasons it cannot be stored: exactly what the account
  // dialog refuses, and a name or remarks longer than the safe file keeps.
  void Account(const TCsvRecord& row) {
    TAccountFields fields;
    TCsvPlace place{row.line, {}};
    QString lastModified;
    for (const auto& [column, index] : header_.known) {
      if (QString* text = FieldText(fields, column)) {
        *text = Value(row, index);
      } else if (column == TColumn::Group) {
        place.group = row.fields[index].trimmed();
      } else {
        lastModified = row.fields[index];
      }
    }
    const std::vector<std::string> reasons = FieldProblems(fields);
    if (!reasons.empty()) {
      WipeFields(fields);
      for (const std::string& reason : reasons) problems_.push_back({row.line, reason});
      return;
    }
    std::optional<QDate> date = IsoDate(lastModified);
    if (!date) {
      if (!lastModified.trimmed().isEmpty()) ++out_.undated;
      date = QDate::currentDate();
    }
    out_.accounts.push_back(StoredAccount(fields, *date));
    out_.places.push_back(std::move(place));
    WipeFields(fields);
  }

  const THeader& header_;
  const bool joinLines_;
  TCsvAccounts& out_;
  std::vector<std::size_t> unkeptRows_;  // per column of header_.others
  std::vector<TRowProblem> problems_;
};

// What a column's values were, for a warning that they are not kept.
std::string WhatIsLost(const QString& column) {
  const std::pair<const char*, const char*> known[] = {
      {"TOTP", "TOTP seeds are not kept"},
      {"Icon", "icons are not kept"},
      {"Created", "creation dates are not kept (an account keeps the date it was modified)"},
      {"Group", "groups are not kept (--by-group imports each group into the safe of its name)"},
  };
  for (const auto& [name, lost] : known) {
    if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return lost;
  }
  return "the column is not kept";
}

}  // namespace

TCsvAccounts::~TCsvAccounts() {
  WipeAccounts(accounts);
}

TCsvAccounts ReadCsvAccounts(const QString& fileName, bool joinLines) {
  QString text = ReadCsvText(fileName);
  std::vector<TCsvRecord> records;
  try {
    records = ParseCsv(text);
  } catch (const ECliError& error) {
    text.fill(QChar(0));
    throw Failure(fileName.toStdString() + " " + error.what());
  }
  text.fill(QChar(0));
  if (records.empty()) throw Failure(fileName.toStdString() + " has no header line.");
  const THeader header = ReadHeader(records.front());
  TCsvAccounts read;
  TRowReader rows(header, joinLines, read);
  for (std::size_t i = 1; i < records.size(); ++i) rows.Read(records[i]);
  for (TCsvRecord& record : records) {
    for (QString& field : record.fields) field.fill(QChar(0));
  }
  rows.Finish(fileName);
  return read;
}

std::string UnkeptColumnWarning(const QString& column, std::size_t rows) {
  const std::string name =
      column.isEmpty() ? std::string("A column without a name") : ShownUnicodeText(column);
  return name + ": " + Counted(rows, "row") + " had a value; " + WhatIsLost(column);
}
