#pragma once

// The names of the files that are no safe's own: the safe directory, kept in the data
// folder, and the settings file, which a safe's file may not be called either.

#include <QLatin1String>
#include <QString>

// The safe directory file in the data folder.
inline constexpr const char* SafesFileName = "QMKSAFES.DAT";
// Whether a file of the data folder, by its name, is the safe directory, in any case.
inline bool IsSafesFileName(const QString& fileName) {
  return fileName.compare(QLatin1String(SafesFileName), Qt::CaseInsensitive) == 0;
}
// The settings file's base name.
inline constexpr const char* SettingsBaseName = "Quillmrk.ini";
