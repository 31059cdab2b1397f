#pragma once

// Moving every data file and every backup of a data folder to a new container passphrase,
// each file's text unchanged. The work survives being killed at any moment: each file is
// first re-encrypted beside its original ("<name>.rekey"), with a journal in the data
// folder saying what is under way; only when all are written are they renamed over the
// originals, one by one. Every file is at every moment readable under the old passphrase
// or the new one. Run again with the same passphrases, the work completes.

#include <QString>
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
};

// Re-encrypts every data file (the directory, its safes' files, every "QMK*.DAT") and
// every backup from the passphrase in use (ContainerPassphrase) to newPassphrase, or
// completes an unfinished rekey to
// newPassphrase. beforeFinish runs once every file is under the new passphrase and before
// the journal is removed (to store the passphrase); when it fails the journal stays and a
// run again completes the work. Nothing is changed when a file reads under neither
// passphrase. Called by TDataFolder::Rekey, which holds the folder's lock.
TRekeyResult Rekey(const QString& dataFolder, const std::string& newPassphrase,
                   const std::function<bool(QString& error)>& beforeFinish = {});
