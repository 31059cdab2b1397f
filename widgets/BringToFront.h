#pragma once

class QWidget;

// Restores window when it is minimised, raises it and the dialog open above it, and makes
// them the active window, as when the user clicks it.
void BringWindowToFront(QWidget* window);
