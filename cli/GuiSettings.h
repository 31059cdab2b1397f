#pragma once

// The settings that Quillmark keeps, read where Quillmark reads them.

#include "state/Settings.h"

// The settings, read from SettingsFileName() at the first call and kept for the run; a
// file that could not be read is told once on standard error, and the defaults are used.
const TSettings& ReadGuiSettings();
