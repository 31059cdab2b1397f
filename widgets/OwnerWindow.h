#pragma once

class QWidget;

// The window a message box or a dialog that the program asks with belongs to: the modal
// dialog or the window in use, else the program's visible window (a stay-on-top one
// first); nullptr before any is shown. A box without one would open as a window of its
// own, which a stay-on-top main window covers.
QWidget* DialogOwnerWindow();
