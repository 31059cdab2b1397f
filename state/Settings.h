#pragma once

// The program's settings: the "Settings" section of the settings file.

#include <QString>

#include "state/PasswordGenerator.h"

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
  // Passwords show as dots until the user reveals one.
  bool HidePasswords = true;
  // The password generator's last length and classes (GeneratorClassesSetting: 1 lower,
  // 2 upper, 4 digits, 8 symbols, plus 16 to leave out look-alikes), as its own bounds allow.
  int GeneratorLength = kGeneratorDefaultLength;
  int GeneratorClasses = static_cast<int>(kAllGeneratorClasses);
};

// The largest value of each count; a larger one counts as this.
inline constexpr int MaxClearClipboardSeconds = 24 * 60 * 60;  // a day
inline constexpr int MaxLockIdleSeconds = 24 * 60 * 60;        // a day
inline constexpr int MaxKeepBackups = 1000;

// Reads every setting from fileName, which is read once. A missing, empty, non-integer or
// negative value gives the default; a count above its largest value gives the largest. The
// generator's length is bounded by the generator's shortest and longest, and classes that
// choose no class or hold an unknown bit give the default.
// A file that is there but cannot be read (larger than a settings file can be, a folder,
// a file that may not be read) gives every default and is to be left as it is: notRead
// (if given) then says so in a sentence for the user, and is emptied otherwise.
TSettings ReadSettings(const QString& fileName, QString* notRead = nullptr);
// Writes every setting to fileName in place, keeping every other line; throws EIniError
// (from platform/IniFile.h) when the file cannot be read or written.
void WriteSettings(const QString& fileName, const TSettings& settings);
