#include "state/Settings.h"

#include <algorithm>

#include "platform/IniFile.h"

namespace {

const QString& Section() {
  static const QString section = QStringLiteral("Settings");
  return section;
}

// A count of seconds or files: a negative number is as meaningless as a missing one, and
// one above the largest (however many digits it has) is the largest.
int ReadCount(const TIniFile& ini, const QString& key, int def, int largest) {
  const long long value = ini.ReadInt64(Section(), key, def);
  return value < 0 ? def : static_cast<int>(std::min<long long>(value, largest));
}

// The generator's two settings, bounded as the generator bounds its options.
void ReadGenerator(const TIniFile& ini, TSettings& settings) {
  const TSettings defaults;
  const int length = ReadCount(ini, QStringLiteral("GeneratorLength"), defaults.GeneratorLength,
                               GeneratorMaxLength());
  const long long classes =
      ini.ReadInt64(Section(), QStringLiteral("GeneratorClasses"), defaults.GeneratorClasses);
  const bool inRange = classes >= 0 && classes <= (kAllGeneratorClasses | kLeaveOutLookAlikesBit);
  const TGeneratorOptions options = GeneratorOptionsFromSettings(
      length, inRange ? static_cast<unsigned>(classes) : kAllGeneratorClasses);
  settings.GeneratorLength = options.Length;
  settings.GeneratorClasses = static_cast<int>(GeneratorClassesSetting(options));
}

}  // namespace

TSettings ReadSettings(const QString& fileName, QString* notRead) {
  const TIniFile ini(fileName);
  const TSettings defaults;
  if (notRead != nullptr) notRead->clear();
  if (const QString error = ini.ReadError(); !error.isEmpty()) {
    if (notRead != nullptr) {
      *notRead = error + QStringLiteral(
                             ". The default settings are used, and the file is left "
                             "as it is.");
    }
    return defaults;
  }
  TSettings settings;
  settings.StayOnTop = ini.ReadBool(Section(), QStringLiteral("StayOnTop"), defaults.StayOnTop);
  settings.SortSafe = ini.ReadBool(Section(), QStringLiteral("SortSafe"), defaults.SortSafe);
  settings.PrintPassword =
      ini.ReadBool(Section(), QStringLiteral("PrintPassword"), defaults.PrintPassword);
  settings.ClearClipboardSeconds =
      ReadCount(ini, QStringLiteral("ClearClipboardSeconds"), defaults.ClearClipboardSeconds,
                MaxClearClipboardSeconds);
  settings.LockIdleSeconds = ReadCount(ini, QStringLiteral("LockIdleSeconds"),
                                       defaults.LockIdleSeconds, MaxLockIdleSeconds);
  settings.LockOnScreenLock =
      ini.ReadBool(Section(), QStringLiteral("LockOnScreenLock"), defaults.LockOnScreenLock);
  settings.KeepBackups =
      ReadCount(ini, QStringLiteral("KeepBackups"), defaults.KeepBackups, MaxKeepBackups);
  settings.HidePasswords =
      ini.ReadBool(Section(), QStringLiteral("HidePasswords"), defaults.HidePasswords);
  ReadGenerator(ini, settings);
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
  ini.WriteBool(Section(), QStringLiteral("HidePasswords"), settings.HidePasswords);
  ini.WriteInteger(Section(), QStringLiteral("GeneratorLength"), settings.GeneratorLength);
  ini.WriteInteger(Section(), QStringLiteral("GeneratorClasses"), settings.GeneratorClasses);
}
