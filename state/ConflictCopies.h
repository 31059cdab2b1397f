#pragma once

// The conflict copies that file-sync tools leave beside a data file when two machines
// changed it apart:
//   Syncthing            QMKABCDE.sync-conflict-20261216-101010-7Q3XK2M.DAT
//   Nextcloud, ownCloud  QMKABCDE (conflicted copy 2026-12-16 101010).DAT
//   Dropbox              QMKABCDE (Ann's conflicted copy 2026-12-16).DAT

#include <QString>
#include <optional>
#include <vector>

struct TConflictCopy {
  QString copyName;      // the copy's file name in the data folder
  QString dataFileName;  // the data file it is a version of, "QMKABCDE.DAT"
  QString tool;          // "Syncthing", "Nextcloud", "Dropbox"
};

// What name is a conflict copy of, or none when it is no conflict copy's name.
std::optional<TConflictCopy> ParseConflictCopyName(const QString& name);

// The conflict copies of data files in folder, by name.
std::vector<TConflictCopy> FindConflictCopies(const QString& folder);
