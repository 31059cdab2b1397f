#pragma once

// Merging a file-sync tool's conflict copy (state/ConflictCopies.h) into the data file it
// is a version of, for quillmark-cli merge and the window alike. No common base is known,
// so the two versions are merged without one (state/Merge.h): every account of either is
// kept, one on both sides with different contents twice, the newer under its own name;
// the directory's safes by file name. The merge is written through the data folder's one
// write path, and the copy then goes into the backups as the newest version of its file,
// where backups and restore find it. A copy that cannot be read whole (another
// passphrase, damaged), or whose data file cannot be, is left alone.

#include <cstddef>
#include <optional>
#include <string>

#include "state/ConflictCopies.h"
#include "storage/QuillmarkFileAccessU.h"

class TDataFolder;

struct TConflictMerge {
  bool merged = false;  // the copy was merged in and set aside
  // One sentence for the user, in Windows-1252: what came in and where the copy went, or
  // why it was left alone. Names files, counts and the names conflicts gave.
  std::string message;
};

TConflictMerge MergeConflictCopy(TDataFolder& folder, const TConflictCopy& copy);

// Whether copy is one of the directory file's.
bool IsDirectoryCopy(const TConflictCopy& copy);
// The entry of safes whose file copy is a version of, if one lists it.
std::optional<std::size_t> SafeEntryOfCopy(const TConflictCopy& copy, const QUILLMARKSARRAY& safes);
