#pragma once

// Backups of the data files: before the directory or a safe's file is replaced or
// deleted, its previous version is kept in the folder "backups" beside it (mode 0700,
// files 0600) as "<file name>.<YYYYMMDD-HHMMSS>" (the local time of the write), with
// "-2", "-3", ... added when that name is taken. The newest few per file are kept and the
// older ones removed; nothing else ever deletes a backup.
//
// Which is newest is told by each backup's modification time, never by the local time in
// its name, which goes back with a change of time zone or the end of summer time. A new
// backup's time is set to now, or just after the newest backup's when the clock is not
// past it, so the one made last is always the newest. The times travel with the files
// wherever a copy keeps them, and a backup whose time was kept from elsewhere is ordered
// by it.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>
#include <vector>

inline constexpr const char* BackupsFolderName = "backups";

// A backup that a change of the container passphrase could not move to the new one (it
// cannot be read, or reads under neither passphrase) has this added to its name, with
// "-2", "-3", ... when that name is taken. It is then no backup to anything here: never
// listed, pruned, moved again or restored; check names it and restore says why not.
inline constexpr const char* OldPassphraseMark = ".old-passphrase";

// A backup could not be kept; the message names the file. The write that asked for it
// does not go on.
class EBackupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TBackup {
  QString name;           // "QMKSAFES.DAT.20261216-093000-2"
  QString dataFileName;   // "QMKSAFES.DAT"
  QString stamp;          // "20261216-093000"
  int number = 1;         // 2 for "-2"
  QString path;           // the backup's full path
  std::int64_t time = 0;  // its modification time (ns since the epoch): the order
};

// Keeps the current version of fileName (a path; relative to the current folder) in the
// backups folder beside it, then prunes that file's backups to the newest keep (none are
// removed when keep is 0 or less; the new one never is). Throws EBackupError when the
// backup cannot be made, and when "backups" is a symbolic link, is no folder, or cannot be
// made private (0700); a failed pruning is no failure. Returns the backup's path.
QString KeepBackup(const QString& fileName, int keep);

// Moves fileName (a path) into the backups folder beside it as the newest version of
// dataFileName (a data file's name in the same folder), then prunes that file's backups
// as KeepBackup does. Throws EBackupError as KeepBackup does, and when fileName cannot be
// removed (the backup is taken back then). Returns the backup's path.
QString MoveIntoBackups(const QString& fileName, const QString& dataFileName, int keep);

// Sets fileName's modification time as a new backup's is set: now, or just after newest
// (ns since the epoch) when the clock is not past it. Returns the time it has, 0 when it
// could not be set. For a copy of a backup that is to take its place, made oldest first.
std::int64_t MarkAsNewest(const QString& fileName, std::int64_t newest);

// The backup file name's parts, or false when name is no backup's name.
bool ParseBackupName(const QString& name, TBackup& backup);

// The backups in dataFolder's backups folder (regular files only), all or those of one
// data file, newest first.
std::vector<TBackup> ListBackups(const QString& dataFolder, const QString& dataFileName = {});

// Whether name is a backup's name with OldPassphraseMark added.
bool IsMarkedOldPassphraseName(const QString& name);
// The names of the marked backups (regular files only) in dataFolder's backups folder,
// in name order.
QStringList ListMarkedBackups(const QString& dataFolder);
// Renames backup to its name with OldPassphraseMark added, never over another file.
// Returns the new name, or an empty one with error saying why.
QString MarkAsUnderAnOldPassphrase(const TBackup& backup, QString& error);

struct TRestoreResult {
  bool ok = false;
  QString message;               // why it was refused or failed
  QString keptAs;                // the backup of the version that was replaced, if there was one
  bool otherPassphrase = false;  // refused: a file did not decrypt under the passphrase
};

// Finds a backup by its bare name or by a path to it in dataFolder's backups folder;
// false when there is no such backup.
bool FindBackup(const QString& dataFolder, const QString& nameOrPath, TBackup& backup);

// Puts a backup back in place of its data file in dataFolder. The current version is kept
// as a backup first (keep as for KeepBackup). Refused when the backup does not read under
// the container passphrase, or when the current file cannot be read (what is unreadable
// is never overwritten). Called by TDataFolder::Restore, which holds the folder's lock and
// refuses a protected file first.
TRestoreResult RestoreBackup(const QString& dataFolder, const TBackup& backup, int keep);
