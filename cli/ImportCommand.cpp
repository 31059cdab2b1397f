// import: adds the rows of a CSV in the export's header format to a safe, or each row to
// the safe named after its group; all or nothing, and nothing dropped without a word.

#include "cli/ImportCommand.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include "cli/CsvAccounts.h"
#include "cli/Naming.h"
#include "cli/SafeAccess.h"
#include "cli/TerminalText.h"
#include "cli/WorkingFolder.h"
#include "platform/AnsiText.h"
#include "state/StoredText.h"

namespace {

// A safe that rows go into, and which (indexes of the file's rows, in its order).
struct TTarget {
  const SAFEENTRY* safe = nullptr;
  std::vector<std::size_t> rows;
};

// What one safe took.
struct TSafeImport {
  std::size_t added = 0;
  std::size_t alreadyThere = 0;             // equal in every field to an account there
  std::vector<std::size_t> besideSameName;  // rows added beside an account of their name
};

std::string ShownSafe(const SAFEENTRY& safe) {
  return ShownText(TrimText(safe.SafeName));
}

// A group's own name, the last part of its path: "Root/Internet/Shops" is "Shops".
QString GroupName(const QString& group) {
  return group.mid(group.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
}

// Whether the group's own name is the safe's, as a safe is named on the command line.
bool GroupIsSafe(const QString& group, const SAFEENTRY& safe) {
  const QString name = GroupName(group);
  return !name.isEmpty() && !NonAnsiCharacter(name) && SameName(safe.SafeName, QStringToAnsi(name));
}

// The safe named like the group, or none; a group that names more than one fails.
const SAFEENTRY* SafeOfGroup(const QUILLMARKSARRAY& safes, const QString& group) {
  const SAFEENTRY* found = nullptr;
  for (const SAFEENTRY& safe : safes) {
    if (!GroupIsSafe(group, safe)) continue;
    if (found != nullptr) {
      throw Failure("Nothing was imported: the group " + ShownUnicodeText(group) +
                    " matches more than one safe (" + ShownSafe(*found) + ", " + ShownSafe(safe) +
                    ").");
    }
    found = &safe;
  }
  return found;
}

// Every row into the safe of its group, the safes in the directory's order; fails, before
// anything is asked or written, when a row has no group or a group has no safe.
std::vector<TTarget> TargetsByGroup(const QUILLMARKSARRAY& safes, const TCsvAccounts& csv,
                                    const QString& fileName) {
  if (!csv.hasGroups) throw Failure("The header has no Group column, which --by-group needs.");
  std::vector<TTarget> targets(safes.size());
  std::vector<QString> missing;
  std::vector<std::size_t> ungrouped;
  for (std::size_t row = 0; row < csv.places.size(); ++row) {
    const QString& group = csv.places[row].group;
    const QString name = GroupName(group);
    if (name.isEmpty()) {
      ungrouped.push_back(csv.places[row].line);
      continue;
    }
    const SAFEENTRY* safe = SafeOfGroup(safes, group);
    if (safe == nullptr) {
      if (std::find(missing.begin(), missing.end(), name) == missing.end()) missing.push_back(name);
      continue;
    }
    TTarget& target = targets[static_cast<std::size_t>(safe - safes.data())];
    target.safe = safe;
    target.rows.push_back(row);
  }
  for (std::size_t line : ungrouped) {
    std::cerr << fileName.toStdString() << " line " << line << ": Group is empty.\n";
  }
  if (!ungrouped.empty()) {
    throw Failure("Nothing was imported: --by-group needs each row's group; " +
                  Counted(ungrouped.size(), "row") + " had none.");
  }
  if (!missing.empty()) {
    std::string names;
    for (const QString& name : missing) names += "\n  " + ShownUnicodeText(name);
    throw Failure("Nothing was imported: no safe is named after these groups:" + names +
                  "\n'quillmark-cli create SAFE --owner NAME' makes a safe.");
  }
  std::erase_if(targets, [](const TTarget& target) { return target.safe == nullptr; });
  return targets;
}

std::vector<TTarget> AllRowsInto(const SAFEENTRY& safe, const TCsvAccounts& csv) {
  TTarget target{&safe, {}};
  for (std::size_t row = 0; row < csv.accounts.size(); ++row) target.rows.push_back(row);
  return {target};
}

// The warnings for what the file held that no account keeps: every column that had a
// value, the group where it does not choose the safe, a date that could not be read.
void WarnOfUnkeptValues(const TCsvAccounts& csv, const std::vector<TTarget>& targets,
                        bool byGroup) {
  for (const TUnkeptColumn& column : csv.unkept) {
    std::cerr << "Warning: " << UnkeptColumnWarning(column.name, column.rows) << ".\n";
  }
  std::size_t grouped = 0;
  // A group that is the safe's own name is kept: it is the safe the account goes into.
  for (const TTarget& target : targets) {
    for (std::size_t row : target.rows) {
      const QString& group = csv.places[row].group;
      if (!byGroup && !GroupName(group).isEmpty() && !GroupIsSafe(group, *target.safe)) ++grouped;
    }
  }
  if (grouped != 0) {
    std::cerr << "Warning: " << UnkeptColumnWarning(QStringLiteral("Group"), grouped) << ".\n";
  }
  if (csv.undated != 0) {
    std::cerr << "Warning: Last Modified: " << Counted(csv.undated, "row")
              << " held no date in the form YYYY-MM-DD; "
              << (csv.undated == 1 ? "it is" : "they are") << " dated today.\n";
  }
}

// The five texts as the safe file gives them back.
bool SameFields(const SAFEINFO& a, const SAFEINFO& b) {
  return TrimText(a.Account) == TrimText(b.Account) && TrimText(a.UserId) == TrimText(b.UserId) &&
         TrimText(a.Password) == TrimText(b.Password) && TrimText(a.URL) == TrimText(b.URL) &&
         a.Remarks == b.Remarks;
}

// Adds the target's rows to list, each unless an account equal in every field is there.
TSafeImport AddRows(SAFEINFOARRAY& list, SAFEINFOARRAY& rows, const TTarget& target) {
  TSafeImport result;
  for (std::size_t row : target.rows) {
    SAFEINFO& account = rows[row];
    bool same = false;
    bool sameName = false;
    for (const SAFEINFO& there : list) {
      same = same || SameFields(there, account);
      sameName = sameName || SameName(there.Account, account.Account);
    }
    if (same) {
      ++result.alreadyThere;
      continue;
    }
    if (sameName) result.besideSameName.push_back(row);
    list.push_back(account);
    ++result.added;
  }
  return result;
}

void ReportSafe(const SAFEENTRY& safe, const TSafeImport& result, const TCsvAccounts& csv) {
  const std::string there = Counted(result.alreadyThere, "account") +
                            (result.alreadyThere == 1 ? " was" : " were") + " already there";
  if (result.added == 0) {
    std::cerr << "Nothing was imported into safe " << ShownSafe(safe) << ": " << there << ".\n";
    return;
  }
  std::cerr << "Imported " << Counted(result.added, "account") << " into safe " << ShownSafe(safe)
            << (result.alreadyThere == 0 ? "" : "; " + there) << ".\n";
  for (std::size_t row : result.besideSameName) {
    std::cerr << "  \"" << ShownText(TrimText(csv.accounts[row].Account)) << "\" (line "
              << csv.places[row].line
              << ") was added beside an account of that name with other content.\n";
  }
}

// Writes each safe that took an account; a write that fails says which safes took theirs.
void WriteTargets(TDataFolder& folder, const std::vector<TTarget>& targets,
                  const std::vector<std::unique_ptr<TAccounts>>& lists,
                  const std::vector<TSafeImport>& results) {
  std::string done;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (results[i].added == 0) continue;
    const TAccountsWrite written =
        folder.WriteAccounts(targets[i].safe->FileName.str(), lists[i]->List());
    if (!written.ok) {
      throw Failure(written.message + (done.empty()
                                           ? " Nothing was imported."
                                           : " Only these safes took their rows:" + done + "."));
    }
    TellMergeNotice(written.notice);
    done += " " + ShownSafe(*targets[i].safe);
  }
}

int RunImport(TCliContext& context, const TArguments& arguments) {
  const TDirectory directory;
  const bool byGroup = arguments.Has("by-group");
  const QString fileName = context.CallerPath(arguments.positional.back());
  TCsvAccounts csv = ReadCsvAccounts(fileName, arguments.Has("join-lines"));
  const std::vector<TTarget> targets =
      byGroup ? TargetsByGroup(directory.Safes(), csv, fileName)
              : AllRowsInto(directory.Named(arguments.positional[0]), csv);
  if (csv.accounts.empty()) {
    std::cerr << "The file holds no accounts; nothing was imported.\n";
    return kExitSuccess;
  }
  const std::unique_ptr<TDataFolder> folder = ClaimForWriting(context);
  // Every password is asked before any file is read, one line per safe.
  for (const TTarget& target : targets) UnlockSafe(*target.safe);
  std::vector<std::unique_ptr<TAccounts>> lists;
  for (const TTarget& target : targets) {
    lists.push_back(std::make_unique<TAccounts>(*target.safe, *folder));
  }
  std::vector<TSafeImport> results;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    results.push_back(AddRows(lists[i]->List(), csv.accounts, targets[i]));
  }
  WriteTargets(*folder, targets, lists, results);
  WarnOfUnkeptValues(csv, targets, byGroup);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    ReportSafe(*targets[i].safe, results[i], csv);
  }
  return kExitSuccess;
}

void CheckImportArguments(const TArguments& arguments) {
  const std::size_t wanted = arguments.Has("by-group") ? 1 : 2;
  if (arguments.positional.size() != wanted) {
    throw UsageError(wanted == 1 ? "import --by-group takes the file alone"
                                 : "import takes a safe and a file");
  }
}

}  // namespace

TCommand ImportCommand() {
  return {"import",
          "{SAFE FILE | FILE --by-group} [--join-lines]",
          "Adds the rows of a CSV file with a header line, as export or KeePassXC writes it "
          "(columns by name, in any order, case-insensitive: Title, Username, Password, URL, "
          "Notes, Last Modified (its date, YYYY-MM-DD, as the account's); the values of any "
          "other column, such as Group, TOTP, Icon or Created, are not kept and are counted "
          "in a warning), to the safe. A row equal in all five fields to an account in the "
          "safe is skipped and counted; one whose name is taken by an account with other "
          "content is added beside it and named. All or nothing: when a row cannot be "
          "stored (what the account dialog refuses: no password, a title that is empty or "
          "starts with a digit, a '~' or '|', a line break or other control character, a "
          "character outside Windows-1252; or a title or notes longer than a safe keeps), "
          "nothing is written and every such row is listed with its line number. Blanks and "
          "control characters at the ends of a field are dropped, as a safe drops them; the "
          "notes are kept as they are. Asks the safe's password; refused while a Quillmark "
          "runs in the data folder.",
          1,
          2,
          {{"join-lines", "", "Replaces each line break in a field with a blank instead."},
           {"by-group", "",
            "Adds each row to the safe named after its group (the group's own name, the last "
            "part of its path: Root/Internet/Shops goes into the safe Shops), asking each "
            "safe's password. Refused, with nothing written, while a group has no safe of "
            "its name; create makes one."}},
          false,
          RunImport,
          CheckImportArguments};
}
