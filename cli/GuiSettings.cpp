#include "cli/GuiSettings.h"

#include <iostream>

#include "state/SettingsLocation.h"

const TSettings& ReadGuiSettings() {
  static const TSettings settings = [] {
    QString notRead;
    const TSettings read = ReadSettings(SettingsFileName(), &notRead);
    if (!notRead.isEmpty()) std::cerr << "Warning: " << notRead.toStdString() << "\n";
    return read;
  }();
  return settings;
}
