// import: adds the rows of a CSV in the export's header format to a safe, all or nothing.

#include "cli/ImportCommand.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <iostream>
#include <map>
#include <optional>

#include "cli/Csv.h"
#include "cli/SafeAccess.h"
#include "cli/TerminalText.h"
#include "cli/WorkingFolder.h"
#include "platform/AnsiText.h"
#include "platform/AtomicFile.h"
#include "state/AccountRules.h"
#include "state/SecretWipe.h"
#include "state/StoredText.h"

namespace {

// Larger files are no export of a password manager.
constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;

// The columns that give an account's fields, by their header names.
enum class TColumn { Title, Username, Password, URL, Notes, LastModified };
const std::vector<std::pair<QString, TColumn>> kColumns = {
    {QStringLiteral("Title"), TColumn::Title},
    {QStringLiteral("Username"), TColumn::Username},
    {QStringLiteral("Password"), TColumn::Password},
    {QStringLiteral("URL"), TColumn::URL},
    {QStringLiteral("Notes"), TColumn::Notes},
    {QStringLiteral("Last Modified"), TColumn::LastModified}};

using TColumnIndexes = std::map<TColumn, std::size_t>;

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

TColumnIndexes FindColumns(const TCsvRecord& header) {
  TColumnIndexes indexes;
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const QString name = header.fields[i].trimmed();
    for (const auto& [columnName, column] : kColumns) {
      if (name.compare(columnName, Qt::CaseInsensitive) != 0) continue;
      if (indexes.count(column) != 0) {
        throw Failure("The header names the column " + columnName.toStdString() + " twice.");
      }
      indexes[column] = i;
    }
  }
  if (indexes.count(TColumn::Title) == 0) throw Failure("The header has no Title column.");
  // Every account needs a password, so without the column no row could be stored.
  if (indexes.count(TColumn::Password) == 0) throw Failure("The header has no Password column.");
  return indexes;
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
      break;
  }
  return nullptr;
}

bool IsLineBreak(const QString& character) {
  return character == QLatin1String("\r") || character == QLatin1String("\n");
}

// Why the row cannot be stored, in this command's words; a password's character is never
// named.
std::string ProblemText(const TAccountProblem& problem) {
  const std::string column = ColumnName(problem.field);
  const bool secret = problem.field == TAccountField::Password;
  switch (problem.rule) {
    case TAccountRule::PasswordRequired:
      return "Password is empty; every account needs one";
    case TAccountRule::NoLeadingDigit:
      return "Title starts with a digit, which an account name may not";
    case TAccountRule::NoTilde:
      return column + " holds a '~', which a safe cannot store";
    case TAccountRule::NameRequired:
      return "Title is empty";
    case TAccountRule::NoBar:
      return column + " holds a '|', which a safe cannot store";
    case TAccountRule::NoControl:
      if (IsLineBreak(problem.character)) {
        return column + " holds a line break (--join-lines makes it a blank)";
      }
      if (secret) return column + " holds a control character";
      return column + " holds a control character (" +
             CodePointName(problem.character).toStdString() + ")";
    case TAccountRule::OnlyAnsi:
      if (secret) return column + " holds a character that Windows-1252 cannot hold";
      return column + " holds " + NamedCharacter(problem.character) +
             ", which Windows-1252 cannot hold";
  }
  return {};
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

// The date part of an ISO 8601 date or date-time, else today.
QDate AccountDate(const QString& lastModified) {
  static const QRegularExpression isoDate(QStringLiteral("^\\s*(\\d{4})-(\\d{2})-(\\d{2})"));
  const QRegularExpressionMatch match = isoDate.match(lastModified);
  if (match.hasMatch()) {
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    if (date.isValid()) return date;
  }
  return QDate::currentDate();
}

void WipeFields(TAccountFields& fields) {
  for (QString* text :
       {&fields.Account, &fields.UserId, &fields.Password, &fields.URL, &fields.Remarks}) {
    text->fill(QChar(0));
  }
}

// The account of one row, or the reasons it cannot be stored: exactly what the account
// dialog refuses, and a name or remarks longer than the safe file keeps. With joinLines
// each line break becomes one blank first. Each text is kept as the safe file stores it.
std::optional<SAFEINFO> RowAccount(const TCsvRecord& row, const TColumnIndexes& columns,
                                   bool joinLines, std::vector<TRowProblem>& problems) {
  static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
  TAccountFields fields;
  QString lastModified;
  for (const auto& [columnName, column] : kColumns) {
    const auto index = columns.find(column);
    if (index == columns.end()) continue;
    QString value = row.fields[index->second];
    if (joinLines) value.replace(lineBreak, QStringLiteral(" "));
    QString* text = FieldText(fields, column);
    (text != nullptr ? *text : lastModified) = value;
  }
  const std::vector<std::string> reasons = FieldProblems(fields);
  if (!reasons.empty()) {
    WipeFields(fields);
    for (const std::string& reason : reasons) problems.push_back({row.line, reason});
    return std::nullopt;
  }
  const QDate date = AccountDate(lastModified);
  SAFEINFO account;
  account.Account = QStringToAnsi(StoredForm(TAccountField::Account, fields.Account));
  account.UserId = QStringToAnsi(StoredForm(TAccountField::UserId, fields.UserId));
  account.Password = QStringToAnsi(StoredForm(TAccountField::Password, fields.Password));
  account.URL = QStringToAnsi(StoredForm(TAccountField::URL, fields.URL));
  account.Remarks = QStringToAnsi(StoredForm(TAccountField::Remarks, fields.Remarks));
  account.Day = date.day();
  account.Month = date.month();
  account.Year = date.year();
  WipeFields(fields);
  return account;
}

// Every row's account; fails after listing every row that cannot be stored.
SAFEINFOARRAY ImportedAccounts(const QString& fileName, bool joinLines) {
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
  const TColumnIndexes columns = FindColumns(records.front());
  SAFEINFOARRAY accounts;
  std::vector<TRowProblem> problems;
  for (std::size_t i = 1; i < records.size(); ++i) {
    const TCsvRecord& row = records[i];
    if (row.fields.size() != records.front().fields.size()) {
      problems.push_back({row.line, "has " + std::to_string(row.fields.size()) +
                                        " fields where the header has " +
                                        std::to_string(records.front().fields.size())});
      continue;
    }
    if (auto account = RowAccount(row, columns, joinLines, problems)) {
      accounts.push_back(std::move(*account));
    }
  }
  for (TCsvRecord& record : records) {
    for (QString& field : record.fields) field.fill(QChar(0));
  }
  if (!problems.empty()) {
    WipeAccounts(accounts);
    for (const TRowProblem& problem : problems) {
      std::cerr << fileName.toStdString() << " line " << problem.line << ": " << problem.reason
                << ".\n";
    }
    throw Failure("Nothing was imported: " + std::to_string(problems.size()) +
                  (problems.size() == 1 ? " problem" : " problems") + " in " +
                  fileName.toStdString() + ".");
  }
  return accounts;
}

int RunImport(TCliContext& context, const TArguments& arguments) {
  const TDirectory directory;
  const SAFEENTRY& safe = directory.Named(arguments.positional[0]);
  SAFEINFOARRAY imported =
      ImportedAccounts(context.CallerPath(arguments.positional[1]), arguments.Has("join-lines"));
  const std::unique_ptr<TDataFolder> folder = ClaimForWriting(context);
  UnlockSafe(safe);
  TAccounts accounts(safe, false, *folder);
  const std::size_t count = imported.size();
  if (count == 0) {
    std::cerr << "The file holds no accounts; nothing was imported.\n";
    return kExitSuccess;
  }
  for (SAFEINFO& account : imported) accounts.List().push_back(std::move(account));
  WipeAccounts(imported);
  const TWriteResult written = folder->WriteAccounts(safe.FileName.str(), accounts.List());
  if (!written.ok) throw Failure(written.message + " Nothing was imported.");
  std::cerr << "Imported " << count << (count == 1 ? " account" : " accounts") << " into safe "
            << ShownText(TrimText(safe.SafeName)) << ".\n";
  return kExitSuccess;
}

}  // namespace

TCommand ImportCommand() {
  return {"import",
          "SAFE FILE [--join-lines]",
          "Adds the rows of a CSV file with a header line, as export writes it (columns by "
          "name, in any order, case-insensitive: Title, Username, Password, URL, Notes, Last "
          "Modified; others are ignored), to the safe. All or nothing: when a row cannot be "
          "stored (what the account dialog refuses: no password, a title that is empty or "
          "starts with a digit, a '~' or '|', a line break or other control character, a "
          "character outside Windows-1252; or a title or notes longer than a safe keeps), "
          "nothing is written and every such row is listed with its line number. Blanks and "
          "control characters at the ends of a field are dropped, as a safe drops them; the "
          "notes are kept as they are. Asks the safe's password; refused while a Quillmark "
          "runs in the data folder.",
          2,
          2,
          {{"join-lines", "", "Replaces each line break in a field with a blank instead."}},
          false,
          RunImport};
}
