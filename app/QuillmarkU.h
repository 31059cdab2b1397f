#pragma once

// Every name of the program's own vocabulary: the application's state, the
// settings, the main window, its status line and the windows it opens.

#include "app/MainWindow.h"
#include "app/StatusLine.h"
#include "dialogs/AccountDialog.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/SafeDialog.h"
#include "report/ReportWindow.h"
#include "state/AccountRules.h"
#include "state/AccountSearch.h"
#include "state/SafePassword.h"
#include "state/StoredText.h"
