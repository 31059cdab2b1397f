#pragma once

// Moving every data file and every backup of a data folder to a new container passphrase,
// each file's text unchanged. The work survives being killed at any moment: each file is
// first re-encrypted beside its original ("<name>.rekey"), with a journal in the data
// folder saying what is under way; only when all are written are they renamed over the
// originals, one by one. Every file is at every moment readable under the old passphrase
// or the new one. Run again with the same passphrases, the work completes.

#include <QString>
#include <QStringList>
#include <functional>
#include <string>

inline constexpr const char* RekeyJournalName = ".quillmark-rekey";
inline constexpr const char* RekeyStagingSuffix = ".rekey";

// Whether a rekey began in dataFolder and has not finished.
bool RekeyUnfinished(const QString& dataFolder);
// How to finish it, a full sentence for an error box or standard error.
QString RekeyUnfinishedMessage(const QString& dataFolder);

struct TRekeyResult {
  bool ok = false;
  QString message;     // why it failed, or what was done
  int filesMoved = 0;  // files now under the new passphrase that were not before
  // The backups that could not be moved (unreadable, or under neither passphrase), as
  // "backups/NAME" with their names marked (OldPassphraseMark).
  QStringList markedBackups;
  bool otherPassphrase = false;  // refused: a data file reads under neither passphrase
};

// Re-encrypts every data file (the directory, its safes' files, every "QMK*.DAT") and
// every backup from the passphrase in use (ContainerPassphrase) to newPassphrase, or
// completes an unfinished rekey to newPassphrase. Each file keeps its mode. A failure
// before the first file is replaced removes what was staged and the journal: nothing is
// changed, as when a data file reads under neither passphrase. A backup that cannot be
// moved is marked instead. beforeFinish runs once every file is under the new passphrase
// and before the journal is removed (to store the passphrase). A failure after the first
// replacement leaves the journal, and its message says that the files are under the new
// passphrase and how to finish; a run again completes the work. Called by
// TDataFolder::Rekey, which holds the folder's lock.
TRekeyResult Rekey(const QString& dataFolder, const std::string& newPassphrase,
                   const std::function<bool(QString& error)>& beforeFinish = {});
