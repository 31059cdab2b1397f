// import: adds the rows of a CSV in the export's header format to a safe, all or nothing.

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <iostream>
#include <map>
#include <optional>

#include "cli/Commands.h"
#include "cli/Csv.h"
#include "cli/GuiSettings.h"
#include "cli/SafeAccess.h"
#include "cli/TerminalText.h"
#include "platform/AnsiText.h"
#include "platform/AtomicFile.h"
#include "state/Backups.h"
#include "state/DataFolderLock.h"
#include "state/QuillmarkUtilsU.h"
#include "state/SecretWipe.h"

namespace {

// Larger files are no export of a password manager.
constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;
// What a safe file gives back whole: longer account names and remarks are cut on reading.
constexpr qsizetype kMaxAccountLength = 40;
constexpr qsizetype kMaxRemarksLength = 200;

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
  return indexes;
}

// What keeps a field out of a safe, in a fixed order, or none. With joinLines each line
// break becomes one blank first.
std::optional<std::string> FieldProblem(QString& value, bool joinLines) {
  static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
  if (value.contains(lineBreak)) {
    if (!joinLines) return "holds a line break (--join-lines makes it a blank)";
    value.replace(lineBreak, QStringLiteral(" "));
  }
  if (value.contains(QLatin1Char('~'))) return "holds a '~', which a safe cannot store";
  if (value.contains(QLatin1Char('|'))) return "holds a '|', which a safe cannot store";
  for (const QChar c : value) {
    if (c.unicode() < 32 || c.unicode() == 127) return "holds a control character";
  }
  return NonAnsiCharacter(value);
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

// The account of one row, or the reasons it cannot be stored.
std::optional<SAFEINFO> RowAccount(const TCsvRecord& row, const TColumnIndexes& columns,
                                   bool joinLines, std::vector<TRowProblem>& problems) {
  const std::size_t problemsBefore = problems.size();
  const auto note = [&](const std::string& reason) { problems.push_back({row.line, reason}); };
  std::map<TColumn, QString> values;
  for (const auto& [columnName, column] : kColumns) {
    const auto index = columns.find(column);
    if (index == columns.end()) continue;
    QString value = row.fields[index->second];
    if (const auto problem = FieldProblem(value, joinLines)) {
      note(columnName.toStdString() + " " + *problem);
    }
    // Remarks keep their blanks in a safe, so an export and an import give them back.
    values[column] = column == TColumn::Notes ? value : value.trimmed();
  }
  if (values[TColumn::Title].isEmpty()) note("Title is empty");
  if (values[TColumn::Title].size() > kMaxAccountLength) {
    note("Title is longer than " + std::to_string(kMaxAccountLength) + " characters");
  }
  if (values[TColumn::Notes].size() > kMaxRemarksLength) {
    note("Notes are longer than " + std::to_string(kMaxRemarksLength) + " characters");
  }
  if (problems.size() != problemsBefore) return std::nullopt;
  const QDate date = AccountDate(values[TColumn::LastModified]);
  SAFEINFO account;
  account.Account = QStringToAnsi(values[TColumn::Title]);
  account.UserId = QStringToAnsi(values[TColumn::Username]);
  account.Password = QStringToAnsi(values[TColumn::Password]);
  account.URL = QStringToAnsi(values[TColumn::URL]);
  account.Remarks = QStringToAnsi(values[TColumn::Notes]);
  account.Day = date.day();
  account.Month = date.month();
  account.Year = date.year();
  for (auto& [column, value] : values) value.fill(QChar(0));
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

// Only one program writes the data folder at a time.
void LockDataFolder(TDataFolderLock& lock) {
  if (!lock.TryLock()) throw Failure(lock.Message().toStdString());
}

int RunImport(TCliContext& context, const TArguments& arguments) {
  const TDirectory directory;
  const SAFEENTRY& safe = directory.Named(arguments.positional[0]);
  SAFEINFOARRAY imported =
      ImportedAccounts(context.CallerPath(arguments.positional[1]), arguments.Has("join-lines"));
  TDataFolderLock lock(context.dataFolder);
  LockDataFolder(lock);
  UnlockSafe(safe);
  // A safe file that could not be read whole is never written: the rest would be lost.
  TAccounts accounts(safe, false, TDamagedLines::Fail);
  const std::size_t count = imported.size();
  if (count == 0) {
    std::cerr << "The file holds no accounts; nothing was imported.\n";
    return kExitSuccess;
  }
  for (SAFEINFO& account : imported) accounts.List().push_back(std::move(account));
  WipeAccounts(imported);
  InstallBackups(ReadGuiSettings().KeepBackups);  // the file replaced is kept as the GUI keeps it
  const TWriteResult written = WriteSafeFileResult(TrimText(safe.FileName), accounts.List());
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
          "stored (a '~' or '|', a line break, a character outside Windows-1252), nothing is "
          "written and every such row is listed with its line number. Asks the safe's "
          "password; refused while a Quillmark runs in the data folder.",
          2,
          2,
          {{"join-lines", "", "Replaces each line break in a field with a blank instead."}},
          false,
          RunImport};
}
