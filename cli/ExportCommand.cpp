// export: the accounts as CSV in the header format that other password managers read.

#include "cli/ExportCommand.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <set>

#include "cli/Csv.h"
#include "cli/SafeAccess.h"
#include "cli/TerminalText.h"
#include "crypto/Wipe.h"
#include "platform/PrivateFile.h"
#include "state/StoredText.h"

namespace {

enum TField { kGroup, kTitle, kUsername, kPassword, kURL, kNotes, kLastModified = 8, kFields = 10 };
const char* const kHeader[kFields] = {"Group", "Title", "Username", "Password",      "URL",
                                      "Notes", "TOTP",  "Icon",     "Last Modified", "Created"};

// A stored text, without the layout's padding, as UTF-8.
void SetField(TSecureText& field, const std::string& ansi) {
  std::string trimmed = TrimText(ansi);
  field.clear();
  AppendUtf8FromAnsi(field, trimmed);
  WipeString(trimmed);
}

// Remarks are stored with their blanks, and an import gives them back as they are.
void SetUntrimmedField(TSecureText& field, const std::string& ansi) {
  field.clear();
  AppendUtf8FromAnsi(field, ansi);
}

void AppendSafe(TSecureText& csv, const SAFEENTRY& safe, const SAFEINFOARRAY& accounts) {
  // One set of field buffers for every account: each is zeroed when it grows or goes.
  std::vector<TSecureText> fields(kFields);
  SetField(fields[kGroup], safe.SafeName);
  for (const SAFEINFO& account : accounts) {
    SetField(fields[kTitle], account.Account);
    SetField(fields[kUsername], account.UserId);
    SetField(fields[kPassword], account.Password);
    SetField(fields[kURL], account.URL);
    SetUntrimmedField(fields[kNotes], account.Remarks);
    // The date the file holds, and no time of day, which it never held.
    fields[kLastModified] = ShownDate(account.Year, account.Month, account.Day).c_str();
    AppendCsvRecord(csv, fields);
  }
}

// The safes to export, in the directory's order, each once: all when none is named.
std::vector<const SAFEENTRY*> ChosenSafes(const TDirectory& directory,
                                          const std::vector<std::string>& names) {
  const QUILLMARKSARRAY& safes = directory.Safes();
  std::set<const SAFEENTRY*> named;
  for (const std::string& name : names) named.insert(&directory.Named(name));
  std::vector<const SAFEENTRY*> chosen;
  for (const SAFEENTRY& safe : safes) {
    if (names.empty() || named.count(&safe) != 0) chosen.push_back(&safe);
  }
  return chosen;
}

// The export file is the user's secret: private from before the first byte, replaced whole,
// and often named in a folder that others write to as well.
void WriteExportFile(const QString& fileName, const TSecureText& csv) {
  QString reason;
  if (!WritePrivateFile(fileName, csv.data(), static_cast<qint64>(csv.size()), &reason)) {
    throw Failure("Cannot write " + fileName.toStdString() + ": " + reason.toStdString() +
                  "; nothing was written.");
  }
}

// Standard output can be a full disk, a full device or closed: the export is done only
// when every byte went out and the descriptor closed without an error.
void WriteStandardOutput(const TSecureText& csv) {
  QString reason;
  const bool written =
      WriteAllTo(STDOUT_FILENO, csv.data(), static_cast<qint64>(csv.size()), &reason);
  const int closed = close(STDOUT_FILENO);
  if (written && closed != 0) reason = QString::fromLocal8Bit(std::strerror(errno));
  if (!written || closed != 0) {
    throw Failure("Cannot write the export to standard output: " + reason.toStdString() + ".");
  }
}

int RunExport(TCliContext& context, const TArguments& arguments) {
  const TDirectory directory;
  const std::vector<const SAFEENTRY*> safes = ChosenSafes(directory, arguments.positional);
  // Every password is asked before any file is read, one line per safe.
  for (const SAFEENTRY* safe : safes) UnlockSafe(*safe);
  TSecureText csv;
  AppendCsvRecord(csv, std::vector<TSecureText>(std::begin(kHeader), std::end(kHeader)));
  for (const SAFEENTRY* safe : safes) {
    const TAccounts accounts(*safe, false, TDamagedLines::Fail);
    AppendSafe(csv, *safe, accounts.List());
  }
  if (const auto output = arguments.Value("output")) {
    WriteExportFile(context.CallerPath(*output), csv);
  } else {
    WriteStandardOutput(csv);
  }
  std::cerr << "Warning: the export holds the passwords in plain text. Keep it safe and "
               "delete it when it is no longer needed.\n";
  return kExitSuccess;
}

}  // namespace

TCommand ExportCommand() {
  return {"export",
          "[SAFE...] [--output FILE]",
          "Writes the accounts of the named safes (all safes when none is named, in the "
          "directory's order) as CSV with the header \"Group\",\"Title\",\"Username\","
          "\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\",\"Last Modified\",\"Created\", "
          "UTF-8, every field quoted; the group is the safe's name, the date the account's "
          "(YYYY-MM-DD), the notes as stored. Import takes it back unchanged. Asks each safe's "
          "password. The output holds the "
          "passwords in plain text.",
          0,
          kAnyNumber,
          {{"output", "FILE",
            "Writes to FILE (readable by you alone, replaced whole; never a symbolic link or "
            "another user's file) instead of standard output."}},
          false,
          RunExport};
}
