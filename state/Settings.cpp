#include "state/Settings.h"

#include "platform/IniFile.h"

namespace {

const QString& Section() {
  static const QString section = QStringLiteral("Settings");
  return section;
}

// A count of seconds or files: a negative number is as meaningless as a missing one.
int ReadCount(const TIniFile& ini, const QString& key, int def) {
  const int value = ini.ReadInteger(Section(), key, def);
  return value < 0 ? def : value;
}

}  // namespace

TSettings ReadSettings(const QString& fileName) {
  const TIniFile ini(fileName);
  const TSettings defaults;
  TSettings settings;
  settings.StayOnTop = ini.ReadBool(Section(), QStringLiteral("StayOnTop"), defaults.StayOnTop);
  settings.SortSafe = ini.ReadBool(Section(), QStringLiteral("SortSafe"), defaults.SortSafe);
  settings.PrintPassword =
      ini.ReadBool(Section(), QStringLiteral("PrintPassword"), defaults.PrintPassword);
  settings.ClearClipboardSeconds =
      ReadCount(ini, QStringLiteral("ClearClipboardSeconds"), defaults.ClearClipboardSeconds);
  settings.LockIdleSeconds =
      ReadCount(ini, QStringLiteral("LockIdleSeconds"), defaults.LockIdleSeconds);
  settings.LockOnScreenLock =
      ini.ReadBool(Section(), QStringLiteral("LockOnScreenLock"), defaults.LockOnScreenLock);
  settings.KeepBackups = ReadCount(ini, QStringLiteral("KeepBackups"), defaults.KeepBackups);
  return settings;
}

void WriteSettings(const QString& fileName, const TSettings& settings) {
  TIniFile ini(fileName);
  ini.WriteBool(Section(), QStringLiteral("StayOnTop"), settings.StayOnTop);
  ini.WriteBool(Section(), QStringLiteral("SortSafe"), settings.SortSafe);
  ini.WriteBool(Section(), QStringLiteral("PrintPassword"), settings.PrintPassword);
  ini.WriteInteger(Section(), QStringLiteral("ClearClipboardSeconds"),
                   settings.ClearClipboardSeconds);
  ini.WriteInteger(Section(), QStringLiteral("LockIdleSeconds"), settings.LockIdleSeconds);
  ini.WriteBool(Section(), QStringLiteral("LockOnScreenLock"), settings.LockOnScreenLock);
  ini.WriteInteger(Section(), QStringLiteral("KeepBackups"), settings.KeepBackups);
}
