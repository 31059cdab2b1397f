#pragma once

// The data folder the commands work in: --data, else $QUILLMARK_DATA, else ~/Quillmark,
// as the launcher chooses it; never the current directory.

#include <QString>
#include <optional>
#include <string>

// The folder to use, as an absolute path.
QString ChosenDataFolder(const std::optional<std::string>& fromCommandLine);
// Makes folder the current directory, where the storage routines find the data files;
// fails when it is not a folder that can be entered.
void EnterDataFolder(const QString& folder);
