#pragma once

// How quillmark-cli names the kept backups and the data files they belong to on its
// command line and in what it prints.

#include <QString>
#include <string>

#include "cli/CommandTypes.h"
#include "state/Backups.h"

// A backup as backups lists it and restore takes it: "backups/NAME".
QString ListedName(const TBackup& backup);
// A data file by its name, or by a path from the current folder to it; fails when that
// path leads out of the data folder.
QString DataFileArgument(const TCliContext& context, const std::string& argument);
// A backup by its bare name or as backups lists it, both in the data folder, or by a path
// from the current folder to it.
QString BackupArgument(const TCliContext& context, const std::string& argument);
// An argument as the system takes a file name.
QString FileNameArgument(const std::string& argument);
