#pragma once

// The settings that the GUI keeps in Quillmrk.ini, read where the GUI keeps them.

#include <QString>

#include "state/Settings.h"

// The settings file the GUI uses: beside the installed GUI program (lib/quillmark beside
// this program's bin folder) or, where there is none, beside this program; in the user's
// configuration folder of the GUI when that program folder cannot be written.
QString GuiSettingsFile();
// The settings from that file; defaults for what it does not hold.
TSettings ReadGuiSettings();
