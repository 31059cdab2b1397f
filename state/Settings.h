#pragma once

// The program's settings: the "Settings" section of the settings file.

#include <QString>

struct TSettings {
  bool StayOnTop = true;
  bool SortSafe = false;
  bool PrintPassword = true;
  // Seconds after a copy until the clipboard is cleared; 0 = never.
  int ClearClipboardSeconds = 10;
  // Seconds without input until an opened safe locks; 0 = never.
  int LockIdleSeconds = 300;
  // An opened safe locks when the screen locks or the machine suspends.
  bool LockOnScreenLock = true;
  // Previous versions kept per data file; 0 = none.
  int KeepBackups = 10;
};

// Reads every setting from fileName; a missing, empty, non-integer or negative value
// gives the default.
TSettings ReadSettings(const QString& fileName);
// Writes every setting to fileName in place, keeping every other line; throws EIniError
// (from platform/IniFile.h) when the file cannot be read or written.
void WriteSettings(const QString& fileName, const TSettings& settings);
