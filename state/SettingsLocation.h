#pragma once

// Where the settings file lives.

#include <QString>

// The settings file's base name.
inline constexpr const char* SettingsBaseName = "Quillmrk.ini";

// The settings file; by default SettingsFileIn(the program's folder).
QString SettingsFileName();
// "Quillmrk.ini" in programFolder when that folder can be written, else in the user's
// configuration folder (QStandardPaths::AppConfigLocation), whose missing folders are
// made private to the user (mode 0700) whatever the umask.
QString SettingsFileIn(const QString& programFolder);
// Replaces the settings file's path (an empty text restores the default); returns the previous.
QString SetSettingsFileName(const QString& fileName);

// Makes folder and every missing folder above it, each new one mode 0700; false on failure.
bool MakePrivateFolders(const QString& folder);
