#pragma once

// Where the settings file lives. Both programs ask here; neither depends on the name the
// application gives itself.

#include <QString>

#include "storage/DataFileNames.h"

// The folder in the user's configuration folder that holds the settings file; the name
// the program has always used, so that earlier settings are found.
inline constexpr const char* SettingsFolderName = "Quillmark - by Orvanto";
// The file a build writes beside each program it makes, and which no installation
// copies: its first line names, relative to its own folder, the folder that keeps the
// build's settings file ("." or empty: its own).
extern const char BuildSettingsMarker[];

// The settings file; by default SettingsFileIn(this program's folder).
QString SettingsFileName();
// "Quillmrk.ini" in the folder that the BuildSettingsMarker in programFolder names, when
// there is one and that folder is this user's own (owned by the effective user, and
// writable); otherwise UserSettingsFile(). An installed program thus never keeps its
// settings beside itself, whoever runs it.
QString SettingsFileIn(const QString& programFolder);
// "Quillmrk.ini" in SettingsFolderName in the user's configuration folder
// ($XDG_CONFIG_HOME or ~/.config), whose missing folders are made private to the user
// (mode 0700) whatever the umask.
QString UserSettingsFile();
// Replaces the settings file's path (an empty text restores the default); returns the previous.
QString SetSettingsFileName(const QString& fileName);

// Makes folder and every missing folder above it, each new one mode 0700; false on failure.
bool MakePrivateFolders(const QString& folder);
