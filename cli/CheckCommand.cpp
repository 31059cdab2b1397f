// check: reads every data file under the container passphrase and reports what is wrong,
// by file names and counts alone.

#include "cli/CheckCommand.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <iostream>
#include <set>

#include "cli/PassphraseHint.h"
#include "cli/TerminalText.h"
#include "state/ApplicationState.h"
#include "state/Backups.h"
#include "state/ConflictCopies.h"
#include "state/ConflictMerge.h"
#include "state/Rekey.h"
#include "state/SecretWipe.h"
#include "state/StoredText.h"

namespace {

// What check found; problems make the exit status 1.
class TCheckReport {
 public:
  void Fine(const std::string& text) { std::cout << text << '\n'; }
  void Problem(const std::string& text) {
    std::cout << "Problem: " << text << '\n';
    ++problems_;
  }
  // A file did not decrypt: the report ends with how to give another passphrase.
  void OtherPassphrase() { otherPassphrase_ = true; }
  int Finish() const {
    if (otherPassphrase_) std::cout << OtherPassphraseHint() << '\n';
    if (problems_ == 0) {
      std::cout << "No problems found.\n";
      return kExitSuccess;
    }
    std::cout << Counted(problems_, "problem") << " found.\n";
    return kExitFailure;
  }

 private:
  std::size_t problems_ = 0;
  bool otherPassphrase_ = false;
};

// The reader's outcome as a line of the report. Its status text names the file and the
// first damaged line; it never quotes what the file holds.
void ReportRead(TCheckReport& report, const std::string& fileName, const TReadResult& result,
                std::size_t count, const std::string& what, const std::string& owner) {
  switch (result.outcome) {
    case TReadOutcome::Read:
    case TReadOutcome::Empty:
      report.Fine(fileName + ": " + Counted(count, what) + owner);
      return;
    case TReadOutcome::Missing:
      return;  // told by the caller, who knows whether that is a problem
    case TReadOutcome::Damaged:
      report.Problem(fileName + ": " + result.message + " (" + Counted(count, what) + " read)" +
                     owner);
      return;
    case TReadOutcome::Unreadable:
      report.Problem(fileName + " cannot be read: " + result.message + owner);
      if (result.otherPassphrase) report.OtherPassphrase();
      return;
  }
}

// How a directory (directory set) or a safe's file reads; count: the safes or accounts read.
TReadResult ReadDataFile(const std::string& fileName, bool directory, std::size_t& count) {
  if (directory) {
    QUILLMARKSARRAY safes;
    const TReadResult result = ReadSafesFileResult(fileName, safes);
    count = safes.size();
    WipeSafes(safes);
    return result;
  }
  SAFEINFOARRAY accounts;
  const TReadResult result = ReadSafeFileResult(fileName, accounts, false);
  count = accounts.size();
  WipeAccounts(accounts);
  return result;
}

void CheckSafeFile(TCheckReport& report, const SAFEENTRY& safe) {
  const std::string fileName = TrimText(safe.FileName);
  const std::string owner = " (safe " + ShownText(TrimText(safe.SafeName)) + ")";
  std::size_t count = 0;
  const TReadResult result = ReadDataFile(fileName, false, count);
  if (result.outcome == TReadOutcome::Missing) {
    report.Fine(fileName + ": no file yet" + owner + "; it is made with the first account");
    return;
  }
  ReportRead(report, fileName, result, count, "account", owner);
}

// Every backup reads under the container passphrase, or is marked as kept under an old
// one by a rekey that could not move it. Names the problems only, and counts the rest.
void CheckBackups(TCheckReport& report, const QString& dataFolder) {
  const std::string folder = std::string(BackupsFolderName) + "/";
  std::size_t read = 0;
  for (const TBackup& backup : ListBackups(dataFolder)) {
    const std::string name = folder + backup.name.toStdString();
    const bool directory = backup.dataFileName == QLatin1String(SafesFileName);
    std::size_t count = 0;
    const TReadResult result = ReadDataFile(name, directory, count);
    if (result.LostSomething()) {
      ReportRead(report, ShownText(name), result, count, directory ? "safe" : "account", "");
    } else {
      ++read;
    }
  }
  if (read > 0) report.Fine(Counted(read, "backup") + " read under the container passphrase");
  for (const QString& marked : ListMarkedBackups(dataFolder)) {
    report.Fine(ShownText(folder + marked.toStdString()) +
                ": kept under an old container passphrase, which a rekey could not move; it "
                "is not restored under the one in force");
  }
}

// The names in the data folder that look like the files a safe keeps its accounts in.
bool IsSafeFileName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^QMK.{5}\\.DAT$"));
  return pattern.match(name).hasMatch() && name != QLatin1String(SafesFileName);
}

// A data file's temporary twin, left behind when a write was cut off; a rekey's copies
// count only while no rekey is under way, which finishes them.
bool IsLeftoverTemporaryFile(const QString& name, bool rekeyUnderWay) {
  static const QRegularExpression pattern(QStringLiteral("^QMK.{5}\\.DAT\\.[A-Za-z0-9]{6}$"));
  static const QRegularExpression rekeyCopy(QStringLiteral("^QMK.{5}\\.DAT") +
                                            QRegularExpression::escape(RekeyStagingSuffix) +
                                            QStringLiteral("$"));
  return pattern.match(name).hasMatch() || (!rekeyUnderWay && rekeyCopy.match(name).hasMatch());
}

void CheckFolder(TCheckReport& report, const std::set<std::string>* listed, bool rekeyUnderWay) {
  const QStringList names =
      QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& name : names) {
    const std::string shown = ShownText(name.toStdString());
    if (IsLeftoverTemporaryFile(name, rekeyUnderWay)) {
      report.Problem(shown + ": a temporary file left by a write that did not finish");
    } else if (listed != nullptr && IsSafeFileName(name) &&
               listed->count(name.toStdString()) == 0) {
      report.Problem(shown + ": no safe lists this file");
    }
  }
}

// Whose version a conflict copy is: " of QMKSAFES.DAT (the directory of safes)", " of
// QMKAAAAA.DAT (safe NAME)".
std::string CopyOf(const TConflictCopy& copy, const QUILLMARKSARRAY& safes) {
  const std::string data = ShownUnicodeText(copy.dataFileName);
  if (IsDirectoryCopy(copy)) return " of " + data + " (the directory of safes)";
  if (const auto entry = SafeEntryOfCopy(copy, safes)) {
    return " of " + data + " (safe " + ShownText(TrimText(safes[*entry].SafeName)) + ")";
  }
  return " of " + data + ", which no safe lists";
}

// The conflict copies that file-sync tools left: each holds a version of a data file that
// stays out of view until it is merged, so each is a problem.
void CheckConflictCopies(TCheckReport& report, const QString& folder,
                         const QUILLMARKSARRAY& safes) {
  for (const TConflictCopy& copy : FindConflictCopies(folder)) {
    const std::string fileName = QFile::encodeName(copy.copyName).toStdString();
    const std::string what = ShownUnicodeText(copy.copyName) + ": a conflict copy" +
                             CopyOf(copy, safes) + " left by " + copy.tool.toStdString();
    std::size_t count = 0;
    const TReadResult read = ReadDataFile(fileName, IsDirectoryCopy(copy), count);
    if (read.LostSomething()) {
      if (read.otherPassphrase) report.OtherPassphrase();
      report.Problem(what + ", which cannot be read (" + read.message +
                     "); 'quillmark-cli merge' leaves it alone");
    } else {
      report.Problem(what + ", " + Counted(count, IsDirectoryCopy(copy) ? "safe" : "account") +
                     "; 'quillmark-cli merge' merges it into its file");
    }
  }
}

int RunCheck(TCliContext& context, const TArguments&) {
  TCheckReport report;
  const bool rekeyUnderWay = RekeyUnfinished(context.dataFolder);
  if (rekeyUnderWay) report.Problem(RekeyUnfinishedMessage(context.dataFolder).toStdString());
  QUILLMARKSARRAY safes;
  const TReadResult directory = ReadSafesFileResult(SafesFileName, safes);
  if (directory.outcome == TReadOutcome::Missing) {
    report.Fine(std::string(SafesFileName) + ": no file yet; there are no safes");
  }
  ReportRead(report, SafesFileName, directory, safes.size(), "safe", "");
  std::set<std::string> listed;
  for (const SAFEENTRY& safe : safes) {
    listed.insert(TrimText(safe.FileName));
    CheckSafeFile(report, safe);
  }
  CheckConflictCopies(report, context.dataFolder, safes);
  WipeSafes(safes);
  // Which files the directory lists is known only when it could be read.
  CheckFolder(report, directory.outcome == TReadOutcome::Unreadable ? nullptr : &listed,
              rekeyUnderWay);
  CheckBackups(report, context.dataFolder);
  return report.Finish();
}

}  // namespace

TCommand CheckCommand() {
  return {"check",
          "",
          "Reads the directory, every safe's file and every backup under the container "
          "passphrase (no safe password is asked) and reports each file that cannot be read, "
          "each damaged line, each safe file that no safe lists, each temporary file left "
          "behind, each conflict copy that a file-sync tool left (with the file it is a "
          "version of; 'merge' merges it) and a change of the container passphrase (rekey) that "
          "did not finish; it "
          "names each safe that has no file yet and each backup that a rekey marked as kept "
          "under an old passphrase, which are no problems. Prints names and counts only. Exit "
          "status 1 when it found a problem.",
          0,
          0,
          {},
          false,
          RunCheck};
}
