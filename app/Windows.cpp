#include "app/Windows.h"

TfrmSafes* frmSafes = nullptr;
TfrmPasswordVerify* frmPasswordVerify = nullptr;
TfrmAddSafe* frmAddSafe = nullptr;
TfrmAddAccount* frmAddAccount = nullptr;
TfrmReport* frmReport = nullptr;
