#pragma once

// What the small modal windows share: their size with frame, their place on the
// screen, and the masking of password fields.

#include <QSize>

class QLineEdit;
class QWidget;

// The client size of a window whose size with frame and caption is outer.
QSize DialogClientSize(QSize outer);
// Puts the window in the middle of the screen that holds it.
void CentreOnScreen(QWidget* window);
// Shows every typed character as '*'.
void MaskWithAsterisks(QLineEdit* edit);
