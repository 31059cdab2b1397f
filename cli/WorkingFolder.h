#pragma once

// The data folder the commands work in: --data, else $QUILLMARK_DATA, else ~/Quillmark,
// as the launcher chooses it; never the current directory. A command that writes claims
// it first, and writes only through what it claimed.

#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "state/DataFolder.h"

struct TCliContext;

// The folder to use, as an absolute path.
QString ChosenDataFolder(const std::optional<std::string>& fromCommandLine);
// Makes folder the current directory, where the storage routines find the data files;
// fails when it is not a folder that can be entered.
void EnterDataFolder(const QString& folder);
// The data folder claimed for a writing command: its lock taken, backups kept as the GUI
// keeps them. Fails when another program holds it or (unless rekey is Finish) a change
// of the container passphrase is unfinished there.
std::unique_ptr<TDataFolder> ClaimForWriting(const TCliContext& context,
                                             TUnfinishedRekey rekey = TUnfinishedRekey::Refuse);
// Tells on standard error, in one line, what a write found on disk and merged in (the
// notice of a TListWrite); nothing when it is empty.
void TellMergeNotice(const std::string& notice);
