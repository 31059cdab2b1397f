#pragma once

class TfrmSafes;
class TfrmPasswordVerify;
class TfrmAddSafe;
class TfrmAddAccount;
class TfrmReport;

// The five windows, each set as it is created and valid until the program ends.
// All five are defined in Windows.cpp. The main window sets its own before its
// creation handler runs; main() sets the others as it creates them.
extern TfrmSafes* frmSafes;
extern TfrmPasswordVerify* frmPasswordVerify;
extern TfrmAddSafe* frmAddSafe;
extern TfrmAddAccount* frmAddAccount;
extern TfrmReport* frmReport;
