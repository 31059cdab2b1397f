// merge: each conflict copy of a data file (or the one named) merged into that file through
// the data folder's write path, then kept among the backups.

#include "cli/MergeCommand.h"

#include <QDir>
#include <QFileInfo>
#include <iostream>
#include <memory>

#include "cli/BackupNames.h"
#include "cli/TerminalText.h"
#include "cli/WorkingFolder.h"
#include "state/ConflictCopies.h"
#include "state/ConflictMerge.h"

namespace {

// The conflict copy named on the command line, by its name or a path in the data folder.
TConflictCopy NamedCopy(const TCliContext& context, const std::string& argument) {
  const QString name = DataFileArgument(context, argument);
  // The form of the name is tested before the file is looked for, so an ordinary data file is
  // refused as not being a conflict copy even though it exists.
  const std::optional<TConflictCopy> copy = ParseConflictCopyName(name);
  if (!copy) {
    throw Failure(ShownUnicodeText(name) +
                  " is no conflict copy's name; 'quillmark-cli check' lists the conflict copies.");
  }
  // A folder of that name fails here too, since isFile is true only for a file or a link to one.
  if (!QFileInfo(QDir(context.dataFolder).filePath(name)).isFile()) {
    throw Failure("No file " + ShownUnicodeText(name) + " in the data folder.");
  }
  return *copy;
}

int RunMerge(TCliContext& context, const TArguments& arguments) {
  // Without an argument every conflict copy found in the data folder is taken; with one, the list
  // holds that copy alone and NamedCopy has already thrown if it is unusable.
  const std::vector<TConflictCopy> copies =
      arguments.positional.empty()
          ? FindConflictCopies(context.dataFolder)
          : std::vector<TConflictCopy>{NamedCopy(context, arguments.positional[0])};
  // Decided before the folder is claimed, so having nothing to merge is a success that needs no
  // claim.
  if (copies.empty()) {
    std::cerr << "No conflict copies in the data folder.\n";
    return kExitSuccess;
  }
  // Held until the function returns, so one claim covers all the merges.
  const std::unique_ptr<TDataFolder> folder = ClaimForWriting(context);
  std::size_t leftAlone = 0;
  // A copy that cannot be merged does not stop the loop. Of three copies with one left alone, the
  // other two are still merged, each has its message, and the exit status is kExitFailure.
  for (const TConflictCopy& copy : copies) {
    const TConflictMerge merge = MergeConflictCopy(*folder, copy);
    std::cerr << ShownText(merge.message) << "\n";
    if (!merge.merged) ++leftAlone;
  }
  return leftAlone == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace

TCommand MergeCommand() {
  return {"merge",
          "[FILE]",
          "Merges each conflict copy that a file-sync tool left in the data folder (Syncthing's "
          "NAME.sync-conflict-DATE-TIME-ID.DAT, Nextcloud's and ownCloud's \"NAME (conflicted "
          "copy DATE TIME).DAT\", Dropbox's \"NAME (USER's conflicted copy DATE).DAT\"), or the "
          "one named, into the data file it is a version of: every account of either is kept, "
          "one in both with other contents twice, the newer under its name and the other with "
          "\" (conflict YYYY-MM-DD)\" after it; copies of the directory merge its safes by file "
          "name. The copy is then kept among the backups, where backups and restore find it. "
          "A copy that cannot be read under the container passphrase, or whose data file cannot "
          "be read, is left as it is (exit status 1). Refused while a Quillmark runs in the "
          "data folder.",
          0,
          1,
          {},
          false,
          RunMerge};
}
