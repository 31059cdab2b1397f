// export: the accounts as CSV in the header format that other password managers read.

#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <iostream>
#include <set>

#include "cli/Commands.h"
#include "cli/Csv.h"
#include "cli/SafeAccess.h"
#include "cli/TerminalText.h"
#include "crypto/Wipe.h"
#include "platform/AtomicFile.h"
#include "state/QuillmarkUtilsU.h"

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

void AppendSafe(TSecureText& csv, const SAFEENTRY& safe, const SAFEINFOARRAY& accounts) {
  // One set of field buffers for every account: each is zeroed when it grows or goes.
  std::vector<TSecureText> fields(kFields);
  SetField(fields[kGroup], safe.SafeName);
  for (const SAFEINFO& account : accounts) {
    SetField(fields[kTitle], account.Account);
    SetField(fields[kUsername], account.UserId);
    SetField(fields[kPassword], account.Password);
    SetField(fields[kURL], account.URL);
    SetField(fields[kNotes], account.Remarks);
    fields[kLastModified] = (ZeroPad(account.Year, 4) + "-" + ZeroPad(account.Month, 2) + "-" +
                             ZeroPad(account.Day, 2) + "T00:00:00Z")
                                .c_str();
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

// The export file is the user's secret: private from before the first byte, replaced whole.
void WriteExportFile(const QString& fileName, const TSecureText& csv) {
  const std::string fileNameUtf8 = fileName.toStdString();
  if (FileKindOf(fileName) == TFileKind::Regular) {
    // A file that is replaced passes its mode on to the new one.
    if (chmod(QFile::encodeName(fileName).constData(), S_IRUSR | S_IWUSR) != 0) {
      throw Failure("Cannot make " + fileNameUtf8 + " private; nothing was written.");
    }
  } else if (FileKindOf(fileName) == TFileKind::Other) {
    throw Failure(fileNameUtf8 + " is not a regular file; nothing was written.");
  }
  TAtomicFile file(fileName);
  if (!file.Open() || !file.Write(csv.data(), static_cast<qint64>(csv.size())) || !file.Commit()) {
    throw Failure("Cannot write " + fileNameUtf8 + ": " + file.ErrorString().toStdString());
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
    std::cout.write(csv.data(), static_cast<std::streamsize>(csv.size())).flush();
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
          "UTF-8, every field quoted. Asks each safe's password. The output holds the "
          "passwords in plain text.",
          0,
          kAnyNumber,
          {{"output", "FILE",
            "Writes to FILE (readable by you alone, replaced whole) instead of standard output."}},
          false,
          RunExport};
}
