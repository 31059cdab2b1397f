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

const std::vector<std::string> kHeader = {"Group", "Title", "Username", "Password",      "URL",
                                          "Notes", "TOTP",  "Icon",     "Last Modified", "Created"};

std::string LastModified(const SAFEINFO& account) {
  return ZeroPad(account.Year, 4) + "-" + ZeroPad(account.Month, 2) + "-" +
         ZeroPad(account.Day, 2) + "T00:00:00Z";
}

std::string Field(const std::string& ansi) {
  return Utf8FromAnsi(TrimText(ansi));
}

void AppendSafe(std::string& csv, const SAFEENTRY& safe, const SAFEINFOARRAY& accounts) {
  const std::string group = Field(safe.SafeName);
  for (const SAFEINFO& account : accounts) {
    std::vector<std::string> fields = {group,
                                       Field(account.Account),
                                       Field(account.UserId),
                                       Field(account.Password),
                                       Field(account.URL),
                                       Field(account.Remarks),
                                       "",
                                       "",
                                       LastModified(account),
                                       ""};
    std::string record = CsvRecord(fields);
    csv += record;
    WipeString(record);
    for (std::string& field : fields) WipeString(field);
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
void WriteExportFile(const QString& fileName, const std::string& csv) {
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
  std::string csv = CsvRecord(kHeader);
  for (const SAFEENTRY* safe : safes) {
    const TAccounts accounts(*safe, false, TDamagedLines::Fail);
    AppendSafe(csv, *safe, accounts.List());
  }
  if (const auto output = arguments.Value("output")) {
    try {
      WriteExportFile(context.CallerPath(*output), csv);
    } catch (...) {
      WipeString(csv);
      throw;
    }
  } else {
    std::cout << csv << std::flush;
  }
  WipeString(csv);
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
