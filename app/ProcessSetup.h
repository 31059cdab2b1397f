#pragma once

// What the program does to its own process before it shows a window.

// Makes the process non-dumpable with a core size limit of 0, so that a crash writes
// no safe password into a core file and no other process of the user can read its memory.
// False when the system refused either.
bool ForbidCoreDumps();

// Reads the container passphrase now, which takes it out of the environment, so that no
// program started later (the browser for an account's URL) inherits it.
void TakeContainerPassphrase();

#include <QString>
#include <memory>

class TDataFolder;

// How a start in a data folder goes on.
enum class TFolderClaim {
  Claimed,         // the folder is this program's
  ShownElsewhere,  // the program that holds the folder brought its window to the front
  Refused,         // the user was told why not; the program ends without touching a file
};

// Claims the data folder for the run into claimed: takes its lock, so that no second
// Quillmark writes there meanwhile, and makes sure no move to another container passphrase
// was left half done there. Every write of the run goes through that folder, keeping
// keepBackups previous versions of each file. When another Quillmark holds the folder, it
// is asked to bring its window to the front (one line on standard error says so); when it
// does not answer within answerMs, or another program holds the folder, or such a move is
// unfinished, the user is told (which program; how to finish the move) in a box that stays
// on top.
TFolderClaim ClaimDataFolder(std::unique_ptr<TDataFolder>& claimed, const QString& folder,
                             int keepBackups, int answerMs = 2000);
// The line on standard error when the running program was asked to show its window.
QString ShownElsewhereLine(const QString& folder);

// Where the container passphrase comes from, now that the application object exists: the
// environment (already read), else the desktop's keyring, else the built-in default.
void LoadPassphraseSetting();
