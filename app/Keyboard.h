#pragma once

// The main window's keyboard, as users of other password managers know it: a shortcut
// for each command on the opened safe, named in its control's tool tip; Enter or a double
// click on a list opens the safe or edits the account; Ctrl+F and Esc for the search.

class TfrmSafes;

void ConnectKeyboard(TfrmSafes& window);
