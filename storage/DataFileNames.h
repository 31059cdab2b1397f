#pragma once

// The names of the files that are no safe's own: the safe directory, kept in the data
// folder, and the settings file, which a safe's file may not be called either.

// The safe directory file in the data folder.
inline constexpr const char* SafesFileName = "QMKSAFES.DAT";
// The settings file's base name.
inline constexpr const char* SettingsBaseName = "Quillmrk.ini";
